/*
 * Turns an icon into the raw images a tray host reads, and moves the tray and menu structures to
 * and from their D-Bus form. registerDBusTrayTypes() must run before any of these types crosses
 * the bus, since QtDBus finds the stream operators through it. The two operators of a type handle
 * the same fields in the same order, which also fixes its D-Bus signature, so they have to be
 * changed together.
 */
#include "platform/linux/tray_types_linux.h"

#include <QDBusMetaType>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

namespace kb {

DBusImageList dbusImages(const QIcon& icon) {
    DBusImageList images;
    for (int size : {16, 32, 48}) {
        // The ratio 1.0 asks for real pixels, so that a scaled screen does not enlarge the image.
        // An icon with nothing to draw gives a null image and is skipped, so the list may end up
        // empty.
        QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        if (image.isNull()) continue;
        // An icon may return a smaller pixmap than asked. The loop below reads exactly size pixels
        // from each of size lines, so the image must have that size.
        if (image.size() != QSize(size, size))
            image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Gives 32 bits per pixel with colours not multiplied by alpha, so a scan line can be read
        // as QRgb values.
        image = image.convertToFormat(QImage::Format_ARGB32);
        DBusImage out;
        out.width = size;
        out.height = size;
        // Four bytes per pixel without padding: 1024 bytes for size 16, 9216 for size 48.
        out.pixels.resize(qsizetype(size) * size * 4);
        uchar* to = reinterpret_cast<uchar*>(out.pixels.data());
        for (int y = 0; y < size; ++y) {
            // Each pixel is stored as alpha, red, green, blue whatever the machine's byte order:
            // 0xFF102030 becomes FF 10 20 30.
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x, to += 4)
                qToBigEndian<quint32>(line[x], to);
        }
        images.append(out);
    }
    return images;
}

// Runs for each item constructed; registering a type again does no harm.
void registerDBusTrayTypes() {
    qDBusRegisterMetaType<DBusImage>();
    qDBusRegisterMetaType<DBusImageList>();
    qDBusRegisterMetaType<DBusToolTip>();
    qDBusRegisterMetaType<DBusMenuLayout>();
    qDBusRegisterMetaType<DBusMenuItem>();
    qDBusRegisterMetaType<DBusMenuItemList>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<DBusMenuEventList>();
}

QDBusArgument& operator<<(QDBusArgument& arg, const DBusImage& image) {
    arg.beginStructure();
    arg << image.width << image.height << image.pixels;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusImage& image) {
    arg.beginStructure();
    arg >> image.width >> image.height >> image.pixels;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const DBusToolTip& tip) {
    arg.beginStructure();
    arg << tip.iconName << tip.images << tip.title << tip.text;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusToolTip& tip) {
    arg.beginStructure();
    arg >> tip.iconName >> tip.images >> tip.title >> tip.text;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuLayout& layout) {
    arg.beginStructure();
    arg << layout.id << layout.properties;
    // A D-Bus signature cannot contain itself, so each child travels inside a variant. The element
    // type is named here so that an entry without children still writes a properly typed empty
    // array.
    arg.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const DBusMenuLayout& child : layout.children)
        arg << QDBusVariant(QVariant::fromValue(child));
    arg.endArray();
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuLayout& layout) {
    arg.beginStructure();
    arg >> layout.id >> layout.properties;
    // The target may already hold children, and the loop only appends.
    layout.children.clear();
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        // The variant holds the child still undecoded; the cast runs this operator on it, one
        // level deeper.
        layout.children.append(qdbus_cast<DBusMenuLayout>(child.variant()));
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuItem& item) {
    arg.beginStructure();
    arg << item.id << item.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuItem& item) {
    arg.beginStructure();
    arg >> item.id >> item.properties;
    arg.endStructure();
    return arg;
}

// Events come in from hosts, yet this writer is needed too: QtDBus runs it to work out the type's
// signature.
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuEvent& event) {
    arg.beginStructure();
    arg << event.id << event.eventId << event.data << event.timestamp;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuEvent& event) {
    arg.beginStructure();
    arg >> event.id >> event.eventId >> event.data >> event.timestamp;
    arg.endStructure();
    return arg;
}

} // namespace kb
