// What the program makes of its arguments: the two standard questions are answered, unknown
// options are refused, other arguments start the bar.
#include "base/command_line.h"

#include <QStringList>
#include <QTest>

using kb::CommandLineRequest;

// addColumn and QFETCH carry the values through Qt's metatype system, so the enum has to be known
// to it.
Q_DECLARE_METATYPE(CommandLineRequest)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // The request, and for a refusal the line that names the option.
    void request_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLineRequest>("request");
        QTest::addColumn<QString>("problem");
        const auto run = CommandLineRequest::RunBar;
        const auto help = CommandLineRequest::Help;
        const auto version = CommandLineRequest::Version;
        const auto refused = CommandLineRequest::Refused;
        // The empty last column is checked too: an accepted command line must leave the problem
        // text empty.
        QTest::newRow("none") << QStringList{} << run << "";
        QTest::newRow("--help") << QStringList{"--help"} << help << "";
        QTest::newRow("-h") << QStringList{"-h"} << help << "";
        QTest::newRow("--version") << QStringList{"--version"} << version << "";
        // Neither a file name nor a lone "-" ends the search, so the -h behind them is still
        // answered.
        QTest::newRow("after ignored arguments")
            << QStringList{"file.txt", "-", "-h"} << help << "";
        QTest::newRow("the first question wins")
            << QStringList{"--version", "--help"} << version << "";
        // Without the "--" this row would give Help for --help; behind it even the unknown -x is
        // passed over.
        QTest::newRow("after -- it is no option") << QStringList{"--", "--help", "-x"} << run << "";
        QTest::newRow("unknown long")
            << QStringList{"--bogus"} << refused << "kestrelbar: unknown option --bogus";
        QTest::newRow("unknown short")
            << QStringList{"-x"} << refused << "kestrelbar: unknown option -x";
        // Order decides between a refusal and a question as well: -x comes first, so --help is not
        // reached.
        QTest::newRow("before a question")
            << QStringList{"-x", "--help"} << refused << "kestrelbar: unknown option -x";
        // Near misses are refused rather than half understood.
        QTest::newRow("abbreviated")
            << QStringList{"--hel"} << refused << "kestrelbar: unknown option --hel";
        QTest::newRow("with a value")
            << QStringList{"--help=all"} << refused << "kestrelbar: unknown option --help=all";
        QTest::newRow("upper case")
            << QStringList{"-H"} << refused << "kestrelbar: unknown option -H";
        QTest::newRow("Qt's own options") << QStringList{"-platform", "offscreen"} << refused
                                          << "kestrelbar: unknown option -platform";
        // What a session manager restarts the bar with goes through to Qt, id and all.
        QTest::newRow("-session") << QStringList{"-session", "10d4f-1", "-x"} << refused
                                  << "kestrelbar: unknown option -x";
        // Here -h stands where the id belongs and is taken as the value, so the result is RunBar
        // and not Help.
        QTest::newRow("--session") << QStringList{"--session", "-h"} << run << "";
        QTest::newRow("-session without its id")
            << QStringList{"-session"} << refused << "kestrelbar: option -session needs a value";
    }
    // Turns the row's QStrings into the standard strings the parser takes, then compares both the
    // returned request and the text written through the pointer.
    void request() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLineRequest, request);
        QFETCH(QString, problem);
        std::vector<std::string> bytes;
        for (const QString& a : arguments)
            bytes.push_back(a.toStdString());
        // The views only point into bytes, so they are made once that vector is complete: a later
        // push_back could move the strings and leave the views dangling.
        const std::vector<std::string_view> views(bytes.begin(), bytes.end());
        std::string said;
        QCOMPARE(kb::commandLineRequest(views, &said), request);
        QCOMPARE(QString::fromStdString(said), problem);
    }

    // Terminals are 80 columns wide.
    void helpFitsATerminal() {
        // split() returns at least one element, even for an empty text, so first() below is valid
        // whatever the help says.
        const QStringList lines = QString::fromStdString(kb::commandLineHelp()).split('\n');
        QVERIFY(lines.first().startsWith(QLatin1String("Usage: kestrelbar")));
        for (const QString& line : lines)
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }
};

// No application object is created, so the parser has to give its answers without one.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
