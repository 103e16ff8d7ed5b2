#include "platform/win/registry_store_win.h"

#include "base/store_journal.h"
#include "system/win/wide_text_win.h"

#include <QHash>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <vector>

namespace kb {

namespace {

// Beside the sections, in the root key, which holds no value of the store's own.
constexpr const wchar_t* kJournal = L"Journal";

// Long enough for any save another copy makes; a copy stopped in a debugger does not freeze
// this one for good.
constexpr DWORD kTurnWaitMs = 5000;

QString sectionPath(const QString& root, const QString& section) {
    return root + QLatin1Char('\\') + section;
}

struct RawValue {
    DWORD type = REG_NONE;
    QByteArray data;
};

// The value as stored, or nothing when it (or its key) is missing.
std::optional<RawValue> queryRaw(HKEY key, const wchar_t* name) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Grown when a writer made the value longer between the two calls.
    for (;;) {
        RawValue raw;
        raw.data.resize(qsizetype(size));
        DWORD got = size;
        const LONG r = RegQueryValueExW(key, name, nullptr, &raw.type,
                                        reinterpret_cast<BYTE*>(raw.data.data()), &got);
        if (r == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        if (r != ERROR_SUCCESS) return std::nullopt;
        raw.data.truncate(qsizetype(got));
        return raw;
    }
}

template <typename T> T numberIn(const QByteArray& data) {
    T n = 0;
    std::memcpy(&n, data.constData(), sizeof n);
    return n;
}

// What a value says as text: strings as they are, numbers in decimal, as regedit shows them;
// nothing for a type that has no text.
std::optional<QString> textOf(const RawValue& raw) {
    switch (raw.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const auto* units = reinterpret_cast<const wchar_t*>(raw.data.constData());
        qsizetype length = raw.data.size() / qsizetype(sizeof(wchar_t));
        // Stored with or without its terminator; text ends at the first NUL either way.
        for (qsizetype i = 0; i < length; ++i)
            if (units[i] == L'\0') {
                length = i;
                break;
            }
        return fromWide(units, length);
    }
    case REG_DWORD:
        if (raw.data.size() != 4) return std::nullopt;
        return QString::number(numberIn<quint32>(raw.data));
    case REG_DWORD_BIG_ENDIAN:
        if (raw.data.size() != 4) return std::nullopt;
        return QString::number(qFromBigEndian<quint32>(raw.data.constData()));
    case REG_QWORD:
        if (raw.data.size() != 8) return std::nullopt;
        return QString::number(numberIn<quint64>(raw.data));
    default:
        return std::nullopt;
    }
}

LONG setText(HKEY key, const QString& name, const QString& value) {
    return RegSetValueExW(key, wide(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide(value)),
                          DWORD((value.size() + 1) * sizeof(wchar_t)));
}

void complain(const QString& location, LONG code, const char* what = nullptr) {
    std::fprintf(stderr, "kestrelbar: settings store %s: %s%s\n", qPrintable(location),
                 what ? what : "", qPrintable(lastErrorText(DWORD(code))));
}

// Holds the store's mutex while it lives; an owner that died holding it (WAIT_ABANDONED)
// hands it on, and its journal is what makes that safe.
class Turn {
public:
    explicit Turn(void* mutex) : mutex_(mutex) {
        if (!mutex_) return;
        const DWORD r = WaitForSingleObject(mutex_, kTurnWaitMs);
        held_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
    }
    ~Turn() {
        if (held_) ReleaseMutex(mutex_);
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    void* mutex_;
    bool held_ = false;
};

class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey() {
        if (key) RegCloseKey(key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY key = nullptr;
};

} // namespace

QString RegistryStore::programRoot() {
    return QStringLiteral("Software\\VB and VBA Program Settings\\Kestrelbar");
}

RegistryStore::RegistryStore(QString root, std::function<void()> beforeChange)
    : root_(std::move(root)), beforeChange_(std::move(beforeChange)) {
    // Object names take no backslash after their namespace.
    QString name = QStringLiteral("Local\\Kestrelbar store ") + QString(root_).replace('\\', '/');
    mutex_ = CreateMutexW(nullptr, FALSE, wide(name));
    replayJournal();
}

RegistryStore::~RegistryStore() {
    if (mutex_) CloseHandle(mutex_);
}

QString RegistryStore::location() const {
    return QStringLiteral("HKEY_CURRENT_USER\\") + root_;
}

void RegistryStore::change() const {
    if (beforeChange_) beforeChange_();
}

std::optional<QString> RegistryStore::read(const QString& section, const QString& key) {
    lastOpaque_ = false;
    OpenKey h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(sectionPath(root_, section)), 0, KEY_QUERY_VALUE,
                      &h.key) != ERROR_SUCCESS)
        return std::nullopt;
    const std::optional<RawValue> raw = queryRaw(h.key, wide(key));
    if (!raw) return std::nullopt;
    std::optional<QString> text = textOf(*raw);
    lastOpaque_ = !text;
    return text;
}

bool RegistryStore::apply(const QList<StoreWrite>& writes, long* failure) {
    QHash<QString, HKEY> sections;
    LONG r = ERROR_SUCCESS;
    for (const StoreWrite& w : writes) {
        HKEY h = sections.value(w.section);
        if (!h) {
            change();
            r = RegCreateKeyExW(HKEY_CURRENT_USER, wide(sectionPath(root_, w.section)), 0, nullptr,
                                0, KEY_SET_VALUE, nullptr, &h, nullptr);
            if (r != ERROR_SUCCESS) break;
            sections.insert(w.section, h);
        }
        change();
        r = setText(h, w.key, w.value);
        if (r != ERROR_SUCCESS) break;
    }
    for (HKEY h : std::as_const(sections))
        RegCloseKey(h);
    *failure = r;
    return r == ERROR_SUCCESS;
}

bool RegistryStore::write(const QList<StoreWrite>& writes) {
    if (writes.isEmpty() && pending_.isEmpty()) return true;
    const QList<StoreWrite> all = pending_ + writes;
    Turn turn(mutex_);

    // What each value was, so that a value refused half-way leaves none of them changed.
    struct Before {
        QString section, key;
        std::optional<RawValue> value;
    };
    std::vector<Before> before;
    for (const StoreWrite& w : all) {
        OpenKey h;
        std::optional<RawValue> value;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(sectionPath(root_, w.section)), 0,
                          KEY_QUERY_VALUE, &h.key) == ERROR_SUCCESS)
            value = queryRaw(h.key, wide(w.key));
        before.push_back({w.section, w.key, std::move(value)});
    }

    OpenKey root;
    change();
    LONG r = RegCreateKeyExW(HKEY_CURRENT_USER, wide(root_), 0, nullptr, 0,
                             KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &root.key, nullptr);
    if (r == ERROR_SUCCESS) {
        const QByteArray journal = encodeJournal(all);
        change();
        r = RegSetValueExW(root.key, kJournal, 0, REG_BINARY,
                           reinterpret_cast<const BYTE*>(journal.constData()),
                           DWORD(journal.size()));
    }
    if (r != ERROR_SUCCESS) {
        complain(location(), r);
        return false;
    }

    long failure = ERROR_SUCCESS;
    if (!apply(all, &failure)) {
        // Put back from the last to the first, so a key written twice ends as it began.
        for (auto b = before.rbegin(); b != before.rend(); ++b) {
            OpenKey h;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(sectionPath(root_, b->section)), 0,
                              KEY_SET_VALUE, &h.key) != ERROR_SUCCESS)
                continue;
            change();
            if (b->value)
                RegSetValueExW(h.key, wide(b->key), 0, b->value->type,
                               reinterpret_cast<const BYTE*>(b->value->data.constData()),
                               DWORD(b->value->data.size()));
            else
                RegDeleteValueW(h.key, wide(b->key));
        }
        change();
        RegDeleteValueW(root.key, kJournal);
        complain(location(), failure);
        return false;
    }
    pending_.clear();
    change();
    RegDeleteValueW(root.key, kJournal);
    return true;
}

void RegistryStore::replayJournal() {
    Turn turn(mutex_);
    OpenKey root;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(root_), 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      &root.key) != ERROR_SUCCESS &&
        RegOpenKeyExW(HKEY_CURRENT_USER, wide(root_), 0, KEY_QUERY_VALUE, &root.key) !=
            ERROR_SUCCESS)
        return; // no store yet
    const std::optional<RawValue> raw = queryRaw(root.key, kJournal);
    if (!raw) return;
    const std::optional<QList<StoreWrite>> writes =
        raw->type == REG_BINARY ? decodeJournal(raw->data) : std::nullopt;
    if (!writes) {
        std::fprintf(stderr, "kestrelbar: settings store %s: the journal is damaged; removed\n",
                     qPrintable(location()));
    } else if (long failure = ERROR_SUCCESS; !apply(*writes, &failure)) {
        // Kept in the registry as it is, and sent again with the next write.
        pending_ = *writes;
        complain(location(), failure, "the last save could not be finished: ");
        return;
    }
    change();
    RegDeleteValueW(root.key, kJournal);
}

} // namespace kb
