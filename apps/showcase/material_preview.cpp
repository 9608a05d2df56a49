/*
 * Plays one material file through a player object created for that play. The file is read first,
 * then the previous player is destroyed, a new one is built with the material as its sole entry,
 * and the renderer is asked about that entry before it is played.
 */
#include "apps/showcase/material_preview.h"

#include "platform/engine/scene_object.h"
#include "platform/haptic_renderer/brask_wrapper.h"
#include "platform/haptic_renderer/text_asset.h"
#include "platform/log/log.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::showcase {
namespace {

constexpr const char* kContext = "material preview";

}  // namespace

MaterialPreview::~MaterialPreview() {
    if (engine::SceneObject* object = _object.Get()) {
        _engine.Destroy(object);
    }
}

bool MaterialPreview::Play(const std::filesystem::path& file) {
    haptic_renderer::TextAssetRef material;
    try {
        material = haptic_renderer::LoadTextAsset(file.string());
    } catch (const haptic_renderer::TextAssetError& error) {
        log::Error(error.what(), kContext);
        return false;
    }
    // Reached only after a successful read, so an unreadable file leaves the previous player in
    // place.
    if (engine::SceneObject* old = _object.Get()) {
        _engine.Destroy(old);
    }
    playback::MobileHapticsVibration* player = nullptr;
    {
        const engine::Engine::BuildScope scope(_engine);
        engine::SceneObject& object = _engine.CreateObject("MaterialPreview");
        _engine.KeepAcrossLoads(object);
        player = &object.AddComponent<playback::MobileHapticsVibration>();
        player->SetMaterials({material});
        _object = engine::Ref<engine::SceneObject>(&object);
    }
    playback::AMobileHapticsReader::MaterialInfos infos;
    // Index 0 is the sole material set above. On a rejection the new object stays in _object, and
    // the next successful read or the destructor destroys it.
    if (!player->GetMaterialInfos(0, infos)) {
        // The player has logged "Corrupted material" with the renderer's reason.
        const std::string reason = haptic_renderer::BraskWrapper::GetLastError();
        log::Error(file.string() + ": not played: the renderer rejected the material" +
                       (reason.empty() ? std::string() : ": " + reason),
                   kContext);
        return false;
    }
    log::Info("playing " + file.string(), kContext);
    player->PlayVibration(0);
    return true;
}

}  // namespace vornik::showcase
