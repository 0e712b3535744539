/*
 * Loads the media engine from a shared module when a connection or sound output is first asked
 * for, then forwards backend calls to it. Both create methods go through engine(), which makes one
 * attempt and keeps its outcome, engine or error text, for the life of the object. The remembered
 * port and protocol queries read engine_ directly, so asking them does not cause a load.
 */
#include "platform/media/EngineModuleBackend.h"
#include "platform/log/DebugLog.h"
#include "platform/media/UnavailableConnection.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <dlfcn.h>

namespace rt {

EngineModuleBackend::EngineModuleBackend(QString modulePath, Settings settings)
    : modulePath_(std::move(modulePath)), settings_(std::move(settings)) {}

// The module stays mapped to the end of the process: its threads and statics may outlive the engine.
EngineModuleBackend::~EngineModuleBackend() = default;

// The link /proc/self/exe leads to the running binary whatever the working directory is:
// /opt/app/bin/player gives /opt/app/bin/fenmark-engine.so. An unresolved link gives an empty
// string, which engine() refuses as a module path.
QString EngineModuleBackend::besideExecutable() {
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (exe.isEmpty())
        return {};
    return QFileInfo(exe).absolutePath() + QLatin1Char('/') + QLatin1String(MODULE_FILE);
}

MediaBackend* EngineModuleBackend::engine() {
    if (tried_)
        return engine_.get();
    // Set before the attempt, so that each exit below counts as the one try. After a failure later
    // calls return null at once and loadError_ keeps the first reason.
    tried_ = true;
    auto fail = [this](const QString& why) {
        loadError_ = why;
        if (auto* p = Platform::currentOrNull())
            p->log().write(QStringLiteral("[media] the media engine cannot be loaded, nothing will play: ") + why);
        return nullptr;
    };
    // dlopen searches the library directories for a name without a slash, so only an absolute path
    // may reach it.
    if (modulePath_.isEmpty() || !QFileInfo(modulePath_).isAbsolute())
        return fail(QStringLiteral("no absolute path for %1").arg(QLatin1String(MODULE_FILE)));
    QElapsedTimer took;
    took.start();
    // Every symbol is bound now, so a module that does not fit this executable fails here, not mid-play.
    void* handle = dlopen(QFile::encodeName(modulePath_).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        return fail(QString::fromLocal8Bit(dlerror()));
    auto factory = reinterpret_cast<Factory>(dlsym(handle, FACTORY_SYMBOL));
    if (!factory)
        return fail(QStringLiteral("%1 has no %2").arg(modulePath_, QLatin1String(FACTORY_SYMBOL)));
    // The factory hands over a raw pointer that is owned from here on. Deleting the engine runs
    // code of the module, which RTLD_NODELETE keeps mapped.
    engine_ = std::shared_ptr<MediaBackend>(factory(settings_));
    if (!engine_)
        return fail(QStringLiteral("%1 made no engine").arg(modulePath_));
    if (auto* p = Platform::currentOrNull())
        p->log().write(QStringLiteral("[media] the media engine is loaded from %1 (%2 ms)").arg(modulePath_).arg(took.elapsed()));
    return engine_.get();
}

std::shared_ptr<CdnConnection> EngineModuleBackend::createConnection() {
    if (MediaBackend* e = engine())
        return e->createConnection();
    return std::make_shared<UnavailableConnection>(loadError_);
}

// Null when there is no engine, so the caller must check the result.
std::unique_ptr<AudioOutput> EngineModuleBackend::createAudioOutput() {
    MediaBackend* e = engine();
    return e ? e->createAudioOutput() : nullptr;
}

QString EngineModuleBackend::rememberedPort(const QString& host) const {
    return engine_ ? engine_->rememberedPort(host) : QStringLiteral("any");
}

QString EngineModuleBackend::rememberedProtocol(const QString& host) const {
    return engine_ ? engine_->rememberedProtocol(host) : QStringLiteral("any");
}

} // namespace rt
