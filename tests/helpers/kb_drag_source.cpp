// A second program to drag from, as a file manager would: a small window that starts a drag of
// the given addresses (text/uri-list) when the left button goes down on it, prints what the
// target did with it ("copy", "move", "link" or "ignore") and ends.
//
//   kb_drag_source X Y URL [URL...]      the window's top-left corner, then the addresses
// An argument @FILE stands for the address whose encoded bytes FILE holds (one longer than a
// command line may be, or with bytes that are not UTF-8).
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <X11/Xlib.h>

#include <cstdio>

namespace {

class Source : public QWidget {
public:
    explicit Source(QList<QUrl> urls) : urls_(std::move(urls)) {
        setWindowTitle(QStringLiteral("kb-drag-source"));
        setFixedSize(120, 60);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls(urls_);
        drag->setMimeData(mime);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        const char* said = done == Qt::CopyAction   ? "copy"
                           : done == Qt::MoveAction ? "move"
                           : done == Qt::LinkAction ? "link"
                                                    : "ignore";
        // The drop message may still wait in this program's output when exec() returns, and the
        // caller ends this program as soon as it reads the answer: on a busy machine the drop
        // was then lost now and then, the answer "copy" notwithstanding. A round trip to the X
        // server first, so that the target has the drop whatever happens to this program next.
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            XSync(x11->display(), False);
        std::printf("%s\n", said);
        std::fflush(stdout);
        QApplication::quit();
    }

private:
    QList<QUrl> urls_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: kb_drag_source X Y URL [URL...]\n");
        return 2;
    }
    QList<QUrl> urls;
    for (qsizetype i = 3; i < args.size(); ++i) {
        if (args[i].startsWith(QLatin1Char('@'))) {
            QFile file(args[i].mid(1));
            if (!file.open(QIODevice::ReadOnly)) return 2;
            urls << QUrl::fromEncoded(file.readAll().trimmed());
        } else {
            urls << QUrl(args[i]);
        }
    }
    Source source(urls);
    source.move(args[1].toInt(), args[2].toInt());
    source.show();
    return app.exec();
}
