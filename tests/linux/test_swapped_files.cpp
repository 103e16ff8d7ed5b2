// The readers of files that come from outside (skin profiles and pictures, desktop entries
// and their icons), while another process swaps the file for a FIFO over and over. A reader
// that checks the name and then opens it again blocks for good once the swap falls between the
// two; one that examines what it opened never does.
#include "formats/desktop_entry.h"
#include "formats/ini_reader.h"
#include "platform/linux/icon_theme_linux.h"
#include "skin/skin_picture.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray pngBytes() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestSwappedFiles : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void swappedForAFifo_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("reader");
        QTest::newRow("skin profile") << "skin.ini" << QByteArray("[Skin]\nName=x\n") << 0;
        QTest::newRow("skin picture") << "back.png" << pngBytes() << 1;
        QTest::newRow("desktop entry")
            << "app.desktop" << QByteArray("[Desktop Entry]\nType=Application\nName=x\nExec=true\n")
            << 2;
        QTest::newRow("desktop entry's icon")
            << "icon.desktop"
            << QByteArray("[Desktop Entry]\nType=Application\nName=x\nExec=true\nIcon=") +
                   QFile::encodeName(dir_.filePath("icon.png")) + "\n"
            << 3;
    }
    void swappedForAFifo() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, reader);
        const QString path = dir_.filePath(name);
        const QString icon = dir_.filePath("icon.png");
        putFile(icon, pngBytes());
        // For the icon row the picture is swapped; for the others the file itself.
        const QString swapped = reader == 3 ? icon : path;
        putFile(path, content);
        const QByteArray regular = QFile::encodeName(swapped + ".regular");
        const QByteArray fifo = QFile::encodeName(swapped + ".fifo");
        const QByteArray target = QFile::encodeName(swapped);
        QVERIFY(::link(target.constData(), regular.constData()) == 0);
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);

        const std::function<void()> read[] = {
            [&] { (void)kb::readProfileValue(path, "Skin", "Name"); },
            [&] { (void)kb::loadSkinPicture(path); },
            [&] { (void)kb::readDesktopEntry(path); },
            [&] { (void)kb::desktopEntryIcon(path, 16); },
        };

        std::atomic<bool> stop{false};
        std::atomic<int> done{0};
        std::thread swapper([&] {
            const QByteArray step = target + ".step";
            while (!stop) {
                for (const QByteArray& source : {fifo, regular}) {
                    if (::link(source.constData(), step.constData()) != 0) continue;
                    ::rename(step.constData(), target.constData());
                }
            }
        });
        // A reader stuck on the FIFO is let go by opening it for writing, so the test fails
        // instead of hanging.
        std::atomic<bool> stuck{false};
        std::thread watchdog([&] {
            int last = -1;
            QElapsedTimer still;
            still.start();
            while (!stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (done != last) {
                    last = done;
                    still.restart();
                } else if (still.elapsed() > 2000) {
                    stuck = true;
                    const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) ::close(fd);
                }
            }
        });
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 1500 && !stuck) {
            read[reader]();
            ++done;
        }
        stop = true;
        swapper.join();
        watchdog.join();
        QVERIFY2(!stuck, qPrintable(QStringLiteral("blocked after %1 reads").arg(done.load())));
        QVERIFY(done > 20);
    }
};

QTEST_MAIN(TestSwappedFiles)
#include "test_swapped_files.moc"
