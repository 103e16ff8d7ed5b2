#include "settings_dialog.h"

#include "../core/module1.h"

#include <QLineEdit>

namespace kb {

Form3::Form3(Module1& app) : TrackedDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Form3"));
    Text5 = new QLineEdit(QStringLiteral("1"), this);
}

void Form3::Ctxt() {}
void Form3::Sav() {}
int Form3::upDown1Value() const { return 1; }
void Form3::setUpDown1Value(int) {}

void Module1::ShowSettingsModal() {}
QString Module1::PickFolder(QWidget*, const QString&) { return {}; }

} // namespace kb
