#include "platform/win/registry_store_win.h"

#include "system/win/wide_text_win.h"

#include <cstdio>
#include <vector>

namespace kb {

namespace {

QString sectionPath(const QString& root, const QString& section) {
    return root + QLatin1Char('\\') + section;
}

// The text of a value, or nothing when the value (or its key) is missing or holds no text.
std::optional<QString> queryText(HKEY key, const QString& name) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, wide(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // Grown when a writer made the value longer between the two calls.
    for (;;) {
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = DWORD(buffer.size() * sizeof(wchar_t));
        const LONG r = RegQueryValueExW(key, wide(name), nullptr, &type,
                                        reinterpret_cast<BYTE*>(buffer.data()), &got);
        if (r == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
        qsizetype length = got / sizeof(wchar_t);
        // Stored with or without its terminator; text ends at the first NUL either way.
        for (qsizetype i = 0; i < length; ++i)
            if (buffer[std::size_t(i)] == L'\0') {
                length = i;
                break;
            }
        return fromWide(buffer.data(), length);
    }
}

LONG setText(HKEY key, const QString& name, const QString& value) {
    return RegSetValueExW(key, wide(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide(value)),
                          DWORD((value.size() + 1) * sizeof(wchar_t)));
}

void complain(const QString& location, LONG code) {
    std::fprintf(stderr, "kestrelbar: settings store %s: %s\n", qPrintable(location),
                 qPrintable(lastErrorText(DWORD(code))));
}

// The Kernel Transaction Manager's calls, looked up at run time: not every system (or Wine)
// has them.
struct Ktm {
    using Create = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LPGUID, DWORD, DWORD, DWORD, DWORD,
                                   LPWSTR);
    using Finish = BOOL(WINAPI*)(HANDLE);
    Create create = nullptr;
    Finish commit = nullptr, rollback = nullptr;
    Ktm() {
        if (HMODULE dll = LoadLibraryW(L"ktmw32.dll")) {
            create = reinterpret_cast<Create>(
                reinterpret_cast<void*>(GetProcAddress(dll, "CreateTransaction")));
            commit = reinterpret_cast<Finish>(
                reinterpret_cast<void*>(GetProcAddress(dll, "CommitTransaction")));
            rollback = reinterpret_cast<Finish>(
                reinterpret_cast<void*>(GetProcAddress(dll, "RollbackTransaction")));
        }
    }
    bool ok() const { return create && commit && rollback; }
};

const Ktm& ktm() {
    static const Ktm calls;
    return calls;
}

} // namespace

QString RegistryStore::programRoot() {
    return QStringLiteral("Software\\VB and VBA Program Settings\\Kestrelbar");
}

RegistryStore::RegistryStore(QString root) : root_(std::move(root)) {}

QString RegistryStore::location() const {
    return QStringLiteral("HKEY_CURRENT_USER\\") + root_;
}

std::optional<QString> RegistryStore::read(const QString& section, const QString& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(sectionPath(root_, section)), 0, KEY_QUERY_VALUE,
                      &h) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<QString> value = queryText(h, key);
    RegCloseKey(h);
    return value;
}

bool RegistryStore::write(const QList<StoreWrite>& writes) {
    if (writes.isEmpty()) return true;
    bool ran = false;
    const bool ok = writeTransacted(writes, &ran);
    transacted_ = ran;
    return ran ? ok : writeBurst(writes);
}

bool RegistryStore::writeTransacted(const QList<StoreWrite>& writes, bool* ran) {
    *ran = false;
    if (!ktm().ok()) return false;
    HANDLE transaction = ktm().create(nullptr, nullptr, 0, 0, 0, 0, nullptr);
    if (transaction == INVALID_HANDLE_VALUE || !transaction) return false;
    LONG failure = ERROR_SUCCESS;
    for (const StoreWrite& w : writes) {
        HKEY h = nullptr;
        LONG r = RegCreateKeyTransactedW(HKEY_CURRENT_USER, wide(sectionPath(root_, w.section)), 0,
                                         nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr,
                                         transaction, nullptr);
        if (r == ERROR_SUCCESS) {
            r = setText(h, w.key, w.value);
            RegCloseKey(h);
        }
        if (r != ERROR_SUCCESS) {
            failure = r;
            break;
        }
    }
    // A system without transacted keys says so at the first one: the burst takes over.
    if (failure == ERROR_CALL_NOT_IMPLEMENTED || failure == ERROR_NOT_SUPPORTED) {
        ktm().rollback(transaction);
        CloseHandle(transaction);
        return false;
    }
    *ran = true;
    bool ok = failure == ERROR_SUCCESS && ktm().commit(transaction);
    if (!ok) {
        if (failure == ERROR_SUCCESS) failure = LONG(GetLastError());
        ktm().rollback(transaction);
        complain(location(), failure);
    }
    CloseHandle(transaction);
    return ok;
}

bool RegistryStore::writeBurst(const QList<StoreWrite>& writes) {
    // What each value was, so that a write failing half-way leaves none of them changed.
    struct Before {
        QString section, key;
        std::optional<QString> value;
    };
    std::vector<Before> before;
    for (const StoreWrite& w : writes)
        before.push_back({w.section, w.key, read(w.section, w.key)});
    LONG failure = ERROR_SUCCESS;
    for (const StoreWrite& w : writes) {
        HKEY h = nullptr;
        LONG r = RegCreateKeyExW(HKEY_CURRENT_USER, wide(sectionPath(root_, w.section)), 0, nullptr,
                                 0, KEY_SET_VALUE, nullptr, &h, nullptr);
        if (r == ERROR_SUCCESS) {
            r = setText(h, w.key, w.value);
            RegCloseKey(h);
        }
        if (r != ERROR_SUCCESS) {
            failure = r;
            break;
        }
    }
    if (failure == ERROR_SUCCESS) return true;
    for (const Before& b : before) {
        HKEY h = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(sectionPath(root_, b.section)), 0, KEY_SET_VALUE,
                          &h) != ERROR_SUCCESS)
            continue;
        if (b.value)
            setText(h, b.key, *b.value);
        else
            RegDeleteValueW(h, wide(b.key));
        RegCloseKey(h);
    }
    complain(location(), failure);
    return false;
}

} // namespace kb
