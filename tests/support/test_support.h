#pragma once

#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/settings_store.h"
#include "tests/support/fake_platform.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A program context on the fake platform with a store of its own, fresh for each test.
struct TestApp {
    QTemporaryDir dir;
    kb::FakePlatform fake;
    kb::Platform services = fake.services();
    kb::SettingsStore store{dir.filePath(QStringLiteral("Kestrelbar.conf"))};
    std::unique_ptr<kb::Module1> module = std::make_unique<kb::Module1>(services, store);
    int ended = 0;

    TestApp() {
        module->EndProgram = [this] { ++ended; };
    }
    kb::Module1& app() { return *module; }
    void set(const QString& section, const QString& key, const QString& value) {
        store.write(section, key, value);
    }
    QString get(const QString& section, const QString& key, const QString& fallback = {}) {
        return store.read(section, key, fallback);
    }
};

// The bar as the hotkey brings it up, with another program's window (42) active before.
inline kb::Form1* broughtUpBar(TestApp& t) {
    t.fake.focus.active = 42;
    kb::Form1* b = t.app().form1();
    t.app().BringToFront(b);
    return b;
}
