#include "platform/linux/portal_trigger_linux.h"

#include <QStringList>

namespace kb {

namespace {

constexpr int kVkControl = 0x11;

QString keyName(int vk) {
    if (vk >= 'A' && vk <= 'Z') return QString(QChar(vk - 'A' + 'a'));
    if (vk >= '0' && vk <= '9') return QString(QChar(vk));
    if (vk >= 0x60 && vk <= 0x69) return QStringLiteral("KP_") + QChar('0' + vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87) return QStringLiteral("F") + QString::number(vk - 0x70 + 1);
    switch (vk) {
    case 0x6A:
        return QStringLiteral("KP_Multiply");
    case 0x6B:
        return QStringLiteral("KP_Add");
    case 0x6C:
        return QStringLiteral("KP_Separator");
    case 0x6D:
        return QStringLiteral("KP_Subtract");
    case 0x6E:
        return QStringLiteral("KP_Decimal");
    case 0x6F:
        return QStringLiteral("KP_Divide");
    default:
        return QString();
    }
}

} // namespace

QString portalTrigger(const QList<int>& virtualKeys) {
    bool ctrl = false;
    QString key;
    for (int vk : virtualKeys) {
        if (vk == kVkControl) {
            ctrl = true;
            continue;
        }
        const QString name = keyName(vk);
        if (name.isEmpty() || !key.isEmpty()) return QString();
        key = name;
    }
    if (key.isEmpty()) return QString();
    return ctrl ? QStringLiteral("CTRL+") + key : key;
}

QString portalSessionToken(const QList<int>& virtualKeys) {
    QString token = QStringLiteral("kestrelbar");
    const QString trigger = portalTrigger(virtualKeys);
    if (trigger.isEmpty()) return token;
    token += QLatin1Char('_');
    // A token is one element of an object path: letters, digits and underscores.
    for (QChar c : trigger)
        token += (c.isLetterOrNumber() && c.unicode() < 0x80) ? c : QLatin1Char('_');
    return token;
}

} // namespace kb
