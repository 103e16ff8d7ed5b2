// How long applying a skin and reading its information file take: the built-in skin, a skin
// folder, and the information file at its worst (several megabytes, the key not there).
#include "bar/launcher_bar.h"
#include "skin/skins.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <functional>

namespace {

// Prints the mean time of one run in milliseconds. The first call is not timed, so one-time costs
// it pays do not weigh on the figure.
void report(const char* what, int runs, const std::function<void()>& run) {
    run(); // warm up
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        run();
    std::printf("%-44s %9.3f ms\n", what, timer.nsecsElapsed() / 1e6 / runs);
}

} // namespace

int main(int argc, char** argv) {
    // QApplication picks its platform plugin while it is constructed, so the variable must be set
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestApp t;
    // The trailing slash matters: the file names below are appended to this string directly.
    const QString folder = t.dir.filePath("skin/");
    QDir().mkpath(folder);
    const std::pair<const char*, QSize> files[] = {{"kb_back.bmp", {400, 20}},
                                                   {"kb_sb1.bmp", {32, 14}},
                                                   {"kb_sb2.bmp", {32, 14}},
                                                   {"kb_mb1.bmp", {14, 14}},
                                                   {"kb_mb2.bmp", {14, 14}}};
    for (const auto& [name, size] : files) {
        QImage image(size, QImage::Format_Indexed8);
        // An indexed image needs a colour table for its pixel values to refer to; 256 entries
        // cover every 8-bit index, the 7 below included.
        image.setColorCount(256);
        image.fill(7);
        image.save(folder + name, "BMP");
    }
    QFile info(folder + "kb_skin.txt");
    info.open(QIODevice::WriteOnly);
    info.write("[General]\r\nName=Bench\r\n");
    // 8,192 lines of 1,002 bytes, about 8.2 MB, all placed after the Name key.
    for (int i = 0; i < 8 * 1024; ++i)
        info.write(QByteArray(1000, 'x') + "\r\n");
    info.close();

    ApplyBuiltInSkin(t.app()); // creates the bar
    report("ApplyBuiltInSkin", 200, [&] { ApplyBuiltInSkin(t.app()); });
    report("ApplySkin (folder of five bitmaps)", 200, [&] { ApplySkin(t.app(), folder); });
    report("GetProfileText, first key of an 8 MB file", 20,
           [&] { (void)t.app().GetProfileText("General", "Name", folder + "kb_skin.txt"); });
    // No line holds Hp, so no early match can end the search, unlike Name on the second line.
    report("GetProfileText, missing key of an 8 MB file", 20,
           [&] { (void)t.app().GetProfileText("General", "Hp", folder + "kb_skin.txt"); });
    return 0;
}
