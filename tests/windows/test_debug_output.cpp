// A program with no console and no standard error (started from the Start menu) still tells
// what it writes there: each line reaches the system's debug output, as a debugger sees it.
//
// The test starts itself that way as `test_debug_output --speak`, under its own debugger.
#include "platform/win/debug_output_win.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <windows.h>

namespace {

const char kLine[] = "kestrelbar: settings store 設定: 書き込めません";

[[noreturn]] void speak() {
    kb::sendStandardErrorToDebugOutput();
    // In the system's code page, as the program's lines are.
    const QByteArray line = QString::fromUtf8(kLine).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    // Ended by the test once it has heard the line.
    Sleep(30000);
    std::_Exit(1);
}

// Runs `command` under this process's debugger with no console and no standard handles, and
// gives the debug strings it sends, up to the one that contains `until`.
QStringList debugStrings(const QString& command, const QString& until) {
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION child = {};
    std::wstring line = command.toStdWString();
    QStringList heard;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                        DEBUG_ONLY_THIS_PROCESS | DETACHED_PROCESS, nullptr, nullptr, &start,
                        &child))
        return heard;
    for (bool done = false; !done;) {
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent(&event, 20000)) break;
        DWORD answer = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case OUTPUT_DEBUG_STRING_EVENT: {
            const OUTPUT_DEBUG_STRING_INFO& info = event.u.DebugString;
            QByteArray bytes(info.nDebugStringLength * (info.fUnicode ? 2 : 1), '\0');
            SIZE_T got = 0;
            ReadProcessMemory(child.hProcess, info.lpDebugStringData, bytes.data(),
                              SIZE_T(bytes.size()), &got);
            const QString text =
                info.fUnicode
                    ? QString::fromWCharArray(reinterpret_cast<const wchar_t*>(bytes.constData()))
                    : QString::fromLocal8Bit(bytes.constData());
            heard << text;
            if (text.contains(until)) {
                TerminateProcess(child.hProcess, 0);
            }
            break;
        }
        case EXCEPTION_DEBUG_EVENT:
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                answer = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            done = true;
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
    }
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return heard;
}

} // namespace

class TestDebugOutput : public QObject {
    Q_OBJECT
private slots:
    void linesWithoutAConsoleReachTheDebugOutput() {
        const QString self =
            QStringLiteral("\"%1\" --speak")
                .arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
        const QStringList heard = debugStrings(self, QStringLiteral("書き込めません"));
        QVERIFY2(heard.contains(QString::fromUtf8(kLine) + QLatin1Char('\n')),
                 qPrintable(heard.join(QLatin1Char('|'))));
    }

    void standardErrorThatIsSeenStaysAsItIs() {
        // The tests' own standard error goes to the runner.
        QVERIFY(kb::standardErrorIsSeen());
        const HANDLE before = GetStdHandle(STD_ERROR_HANDLE);
        kb::sendStandardErrorToDebugOutput();
        QCOMPARE(GetStdHandle(STD_ERROR_HANDLE), before);
    }
};

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--speak") == 0) speak();
    QCoreApplication app(argc, argv);
    TestDebugOutput test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_debug_output.moc"
