#pragma once
#include "platform/time/Scheduler.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace rt {

class Stage;
class LocalStore;
class NetworkBackend;
class OrientationSource;
class BrowserOpener;
class AnalyticsTransport;
class DebugLog;
class TweenEngine;
class MediaBackend;

// Build settings: a settings file with command-line overrides (configuration feed URL, probe URL,
// analytics account, ...). Secrets live here and are never logged.
class Settings {
public:
    QString value(const QString& key, const QString& fallback = {}) const {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->toString();
    }
    void set(const QString& key, const QString& v) { values_[key] = v; }
    bool contains(const QString& key) const { return values_.contains(key); }
    const QVariantMap& all() const { return values_; }

private:
    QVariantMap values_;
};

// Everything the app takes from the phone, built by the front end (real services) or by a test
// (fakes). One is current at a time; the app reaches its services through it.
class Platform {
public:
    explicit Platform(Scheduler::Mode mode, int stageWidth = 480, int stageHeight = 800);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static Platform& current();
    static Platform* currentOrNull();

    Scheduler& scheduler() { return *scheduler_; }
    Stage& stage() { return *stage_; }
    std::shared_ptr<Stage> stagePtr() { return stage_; }
    TweenEngine& tweens();
    Settings& settings() { return settings_; }

    // Services; each has a real implementation and a fake. Unset services are created as fakes on first use.
    LocalStore& store();
    NetworkBackend& network();
    OrientationSource& orientation();
    BrowserOpener& browser();
    AnalyticsTransport& analytics();
    DebugLog& log();
    MediaBackend& media(); // connections, streams and sound outputs

    void setStore(std::shared_ptr<LocalStore> s) { store_ = std::move(s); }
    void setNetwork(std::shared_ptr<NetworkBackend> n) { network_ = std::move(n); }
    void setOrientation(std::shared_ptr<OrientationSource> o) { orientation_ = std::move(o); }
    void setBrowser(std::shared_ptr<BrowserOpener> b) { browser_ = std::move(b); }
    void setAnalytics(std::shared_ptr<AnalyticsTransport> a) { analytics_ = std::move(a); }
    void setLog(std::shared_ptr<DebugLog> l) { log_ = std::move(l); }
    void setMedia(std::shared_ptr<MediaBackend> m) { media_ = std::move(m); }

private:
    std::unique_ptr<Scheduler> scheduler_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<TweenEngine> tweens_;
    Settings settings_;
    std::shared_ptr<LocalStore> store_;
    std::shared_ptr<NetworkBackend> network_;
    std::shared_ptr<OrientationSource> orientation_;
    std::shared_ptr<BrowserOpener> browser_;
    std::shared_ptr<AnalyticsTransport> analytics_;
    std::shared_ptr<DebugLog> log_;
    std::shared_ptr<MediaBackend> media_;
    Platform* previous_ = nullptr;
};

} // namespace rt
