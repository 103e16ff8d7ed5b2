// Reads and writes the settings store from outside the program, the way a second running copy
// would: for tests, and for end-to-end scripts that prepare a store before starting the bar.
//
//   kb_store STORE set SECTION KEY VALUE [SECTION KEY VALUE...]   one action, all or none
//   kb_store STORE get SECTION KEY          prints the value, exits 3 when the key is missing
//   kb_store STORE actions                  runs the four user actions that write the store, in
//                                           rounds, until killed (see below)
//   kb_store STORE hold                     takes the store's lock as a saving copy does, prints
//                                           "held" and keeps it until killed
//   kb_store STORE temporary-name           prints a name a save gives the copy it writes first
//                                           (what a killed save leaves behind)
//
// STORE is a file path, or "-" for the user's own store ($XDG_CONFIG_HOME/Kestrelbar).
#include "base/settings_store.h"
#include "platform/user_store.h"
#include "system/replace_file.h"
#include "tests/support/store_rounds.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: kb_store STORE set SECTION KEY VALUE... | get SECTION KEY | actions | hold | "
        "temporary-name\n");
    return 2;
}

// Round r runs the four user actions that write the store (a button saved, the options, 終了,
// a drop) one after another, every value carrying r, so that a reader finds each action whole
// at round r or r - 1, the earlier actions at r first. It goes on from the round the last
// action shows complete, and a large filler key makes every rewrite of the file take a while.
[[noreturn]] void actions(kb::SettingsStore& store) {
    const QString filler = QStringLiteral("Filler");
    if (store.read(filler, filler).isEmpty())
        store.write(filler, filler, QString(50000, QLatin1Char('x')));
    // The rounds start now: the test's kills are timed from here, not from a start-up that
    // takes longer on a loaded machine.
    std::printf("acting\n");
    std::fflush(stdout);
    const kb::rounds::KeyAt last = kb::rounds::actions().back().keys.front();
    long long r = kb::rounds::roundOf(store.read(last.section, last.key)).value_or(0);
    for (;;) {
        ++r;
        for (std::size_t a = 0; a < kb::rounds::actions().size(); ++a)
            kb::rounds::runAction(store, a, r);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return usage();
    std::unique_ptr<kb::SettingsStore> store =
        args[1] == QLatin1String("-") ? std::make_unique<kb::SettingsStore>(kb::openUserStore())
                                      : std::make_unique<kb::SettingsStore>(args[1]);
    const QString& command = args[2];
    if (command == QLatin1String("set") && args.size() >= 6 && (args.size() - 3) % 3 == 0) {
        kb::StoreAction action(*store);
        for (qsizetype i = 3; i < args.size(); i += 3)
            store->write(args[i], args[i + 1], args[i + 2]);
        return action.finish() ? 0 : 1;
    }
    if (command == QLatin1String("get") && args.size() == 5) {
        const QString missing = QStringLiteral("\x01missing");
        QString value = store->read(args[3], args[4], missing);
        if (value == missing) return 3;
        std::fputs(value.toUtf8().constData(), stdout);
        return 0;
    }
    if (command == QLatin1String("actions")) actions(*store);
    if (command == QLatin1String("temporary-name")) {
        std::puts(QFile::encodeName(kb::replaceTemporaryName(store->location())).constData());
        return 0;
    }
    if (command == QLatin1String("hold")) {
        QLockFile lock(store->location() + QStringLiteral(".lock"));
        if (!lock.tryLock(5000)) return 1;
        std::puts("held");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    return usage();
}
