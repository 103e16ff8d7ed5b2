/*
 * Marks widgets with a dynamic property and installs one accessibility factory, which answers for
 * marked widgets with a push-button interface and returns null for others, leaving them to Qt's
 * other factories.
 */
#include "ui/accessible_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QWidget>

namespace kb {

namespace {

const char* const kPushButtonRole = "kestrelbar-accessible-push-button";

class PushButtonLike : public QAccessibleWidget {
public:
    explicit PushButtonLike(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && widget()->isEnabled()) {
            // Finds clicked() by name at run time, since the widget need not share a button base
            // class.
            QMetaObject::invokeMethod(widget(), "clicked");
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (w && w->property(kPushButtonRole).toBool()) return new PushButtonLike(w);
    return nullptr;
}

} // namespace

void exposeAsPushButton(QWidget* widget) {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    // Mark the widget before its first accessibility query: Qt caches the interface it gets then.
    widget->setProperty(kPushButtonRole, true);
}

} // namespace kb
