// The entry point of the media engine module (see EngineModuleBackend): the only name the front
// ends look up in it.
#include "platform/media/EngineMediaBackend.h"
#include "platform/media/EngineModuleBackend.h"

extern "C" __attribute__((visibility("default"))) rt::MediaBackend* fenmark_create_engine_backend(
    const rt::Settings& settings) {
    static_assert(std::is_same_v<decltype(&fenmark_create_engine_backend), rt::EngineModuleBackend::Factory>);
    return new rt::EngineMediaBackend(rt::EngineMediaBackend::optionsFrom(settings));
}
