// A file, folder, desktop entry or address dropped on a launch button becomes that button's
// item on the current page. Anything else, anywhere else, is refused while it is dragged, so
// that the pointer shows the no-drop shape.
#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "bar/tip_window.h"
#include "base/button_record.h"
#include "formats/desktop_entry.h"
#include "formats/utf8.h"
#include "platform/message_boxes.h"
#include "ui/colour_button.h"
#include "ui/shown_text.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace kb {

namespace {

// The one address of a drag, or nothing for several, none, one that is no address, one longer
// than the settings dialog edits (the dialog, the question and the tip would lay it out whole:
// 10 MB froze the bar), or a file whose name cannot be kept. Why such a name is refused is said
// only when `report` is set: once per drag, as it enters, not again when it is dropped.
std::optional<QUrl> singleUrl(const QMimeData* mime, bool report) {
    if (!mime || !mime->hasUrls()) return std::nullopt;
    // Read as bytes, not through urls(): Qt's decoding would hide a name that is not UTF-8.
    const QByteArray list = mime->data(QStringLiteral("text/uri-list"));
    QByteArray line;
    for (const QByteArray& raw : list.split('\n')) {
        const QByteArray item = raw.trimmed();
        if (item.isEmpty() || item.startsWith('#')) continue;
        if (!line.isEmpty()) return std::nullopt; // several items
        line = item;
    }
    if (line.isEmpty() || line.size() > kEditableLineChars) return std::nullopt;
    const QUrl url = QUrl::fromEncoded(line);
    if (!url.isValid() || url.isEmpty() || url.scheme().isEmpty()) return std::nullopt;
    if (url.isLocalFile()) {
        const QByteArray name =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        // A name whose bytes are not UTF-8 cannot be kept: the store is UTF-8 text, and Qt turns
        // such bytes into U+FFFD, so that a click would look for another name ("caf\uFFFD-tool").
        if (!isUtf8(line) || !isUtf8(name)) {
            if (!report) return std::nullopt;
            QByteArray
                shown; // the bytes as they came, escaped where the terminal would not show them
            for (const char c : line)
                shown +=
                    c > 0x20 && c < 0x7f ? QByteArray(1, c) : QByteArray(1, c).toPercentEncoding();
            std::fprintf(stderr,
                         "kestrelbar: the dropped file's name is not UTF-8 text and cannot be "
                         "kept, so the drop is refused: %s\n",
                         shown.constData());
            return std::nullopt;
        }
        if (url.toLocalFile().isEmpty()) return std::nullopt;
    }
    return url;
}

// The last element of a path or an address's path; a folder's own name for "/a/b/".
QString lastElement(QString path) {
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    const qsizetype cut =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut >= 0 && cut + 1 < path.size() ? path.sliced(cut + 1) : path;
}

// What the dropped item comes to in the store: the path or address, the name shown in the
// tip, and a desktop entry's own comment.
ButtonRecord droppedRecord(const QUrl& url) {
    ButtonRecord r;
    if (url.isLocalFile()) {
        const QString local = url.toLocalFile();
        r.path = QDir::toNativeSeparators(local);
        if (isDesktopEntryPath(local)) {
            if (auto entry = readDesktopEntry(local)) {
                r.name = entry->name; // both in the user's language
                r.comment = entry->comment;
            }
        }
        if (r.name.isEmpty()) r.name = lastElement(local);
        return r;
    }
    r.path = url.toString();
    r.name = lastElement(url.path());
    if (r.name.isEmpty() || r.name == QLatin1String("/")) r.name = url.host();
    if (r.name.isEmpty()) r.name = r.path;
    return r;
}

} // namespace

int Form1::launchButtonAt(const QPoint& pos) const {
    QWidget* under = childAt(pos);
    for (int i = 0; i < kButtons; ++i)
        if (under == Mainbtn[i]) return i;
    return -1;
}

void Form1::judgeDrag(QDragMoveEvent* event) {
    const int index = launchButtonAt(event->position().toPoint());
    // The data of a drag does not change while it goes on: read once, on entering.
    if (event->type() == QEvent::DragEnter) draggedUrl_ = singleUrl(event->mimeData(), true);
    if (index >= 0 && draggedUrl_) {
        event->setDropAction(Qt::CopyAction);
        event->accept(Mainbtn[index]->geometry());
    } else {
        event->ignore();
    }
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    judgeDrag(event);
}

void Form1::dragMoveEvent(QDragMoveEvent* event) {
    judgeDrag(event);
}

void Form1::dragLeaveEvent(QDragLeaveEvent*) {
    draggedUrl_.reset();
}

void Form1::dropEvent(QDropEvent* event) {
    const int index = launchButtonAt(event->position().toPoint());
    // What the drag carried was read as it entered and does not change. Reading it again here
    // costs a round trip to the source, and some sources no longer hand it over once dropped
    // (seen with a Qt source under an XTEST-driven pointer: the read then waits seconds).
    const std::optional<QUrl> url = draggedUrl_ ? draggedUrl_ : singleUrl(event->mimeData(), false);
    draggedUrl_.reset();
    if (index < 0 || !url) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The question waits for the user: the drag source hears that the drop was taken first.
    QMetaObject::invokeMethod(
        this, [this, index, dropped = *url] { assignDropped(index, dropped); },
        Qt::QueuedConnection);
}

void Form1::assignDropped(int index, const QUrl& url) {
    if (index < 0 || index >= kButtons) return;
    const QString section = app_.CurPageSection();
    const QString number = QString::number(index + 1);
    const ButtonRecord old = readButtonRecord(app_.store(), section, number);
    ButtonRecord record = droppedRecord(url);
    if (!old.name.isEmpty() || !old.path.isEmpty()) {
        const QString question =
            QStringLiteral("ボタン %1 の「%2」を「%3」に置き換えますか？")
                .arg(number, shownLine(old.name.isEmpty() ? old.path : old.name),
                     shownLine(record.name));
        if (app_.platform().boxes->show(this, question, mb::kYesNo | mb::kIconQuestion) !=
            mb::kIdYes)
            return;
    }
    // The button keeps the colour it had.
    record.colour = old.colour;
    // Its four keys land together, as the editor's save does.
    writeButtonRecord(app_.store(), section, number, record);
    Retag();
    // A tip open for this button shows the new item; any other hover shows it afresh.
    if (frmTTP* tip = app_.existingTip();
        tip && tip->isVisible() && !tip->isClosing() && app_.TipIndex == index) {
        app_.ShowTipAt(record.name, record.path, record.comment, tip->pos() + QPoint(3, -1));
    } else if (app_.TipIndex == index) {
        TipShown = 0;
    }
}

} // namespace kb
