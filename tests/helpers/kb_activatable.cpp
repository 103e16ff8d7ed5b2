// A DBusActivatable application for the bus to start:
//   kb_activatable BUSNAME OBJECTPATH OUT
// claims BUSNAME on the session bus and serves org.freedesktop.Application at OBJECTPATH.
// Activate writes OUT (through a temporary file) with one "KEY=VALUE" line for each text in
// its platform data, sorted, answers and ends the program. Gives up after 30 seconds.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

class Application : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit Application(QString out) : out_(std::move(out)) {}

public slots:
    void Activate(const QVariantMap& platformData) {
        QByteArray text;
        for (auto it = platformData.cbegin(); it != platformData.cend(); ++it)
            text += it.key().toUtf8() + '=' + it.value().toString().toUtf8() + '\n';
        QFile file(out_ + QStringLiteral(".tmp"));
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush()) {
            file.close();
            file.rename(out_);
        }
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    void Open(const QStringList&, const QVariantMap&) {}
    void ActivateAction(const QString&, const QVariantList&, const QVariantMap&) {}

private:
    QString out_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: kb_activatable BUSNAME OBJECTPATH OUT\n");
        return 2;
    }
    Application application(args[3]);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(args[2], &application, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(args[1])) {
        std::fprintf(stderr, "kb_activatable: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    return app.exec();
}

#include "kb_activatable.moc"
