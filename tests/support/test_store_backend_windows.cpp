#include "tests/support/test_store_backend.h"

#include "platform/win/registry_store_win.h"

#include <QCryptographicHash>

#include <cstdlib>
#include <windows.h>

namespace kb {

namespace {

// Every key a test made lives under one per process, deleted when the process ends.
QString processRoot() {
    static const QString root = [] {
        const QString path =
            QStringLiteral("Software\\Kestrelbar tests\\%1").arg(GetCurrentProcessId());
        std::atexit([] {
            RegDeleteTreeW(HKEY_CURRENT_USER,
                           reinterpret_cast<const wchar_t*>(processRoot().utf16()));
        });
        return path;
    }();
    return root;
}

} // namespace

std::unique_ptr<StoreBackend> makeTestBackend(QTemporaryDir& dir) {
    // One key per folder, so that two stores of one test share their values.
    const QByteArray id =
        QCryptographicHash::hash(dir.path().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return std::make_unique<RegistryStore>(processRoot() + QLatin1Char('\\') +
                                           QString::fromLatin1(id));
}

} // namespace kb
