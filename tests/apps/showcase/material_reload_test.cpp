// Live reload of materials: a saved file is rebuilt in every player that holds it, a broken edit
// keeps the last good version, a file no player holds changes nothing. Real files and the real
// file notification; the quiet period runs on a clock of the test's.

#include "apps/showcase/material_reload.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/haptic_renderer/text_asset.h"
#include "platform/host/host_session.h"
#include "platform/log/log.h"
#include "playback/mobile_haptics_texture.h"
#include "playback/mobile_haptics_vibration.h"
#include "tests/fixtures/hang_guard.h"

namespace vornik::showcase {
namespace {

using playback::AMobileHapticsReader;

constexpr const char* kSoft =
    R"({"version":1,"name":"edit","vibration":{"kind":"keyframes","interpolation":"step","keys":[[0,0.2],[0.02,0]]},
        "texture":{"kind":"keyframes","interpolation":"step","keys":[[0,0.2],[0.02,0]]}})";
constexpr const char* kHard =
    R"({"version":1,"name":"edit","vibration":{"kind":"keyframes","interpolation":"step","keys":[[0,1],[0.04,0]]},
        "texture":{"kind":"keyframes","interpolation":"step","keys":[[0,1],[0.02,0]]}})";

class MaterialReloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _folder = std::filesystem::temp_directory_path() /
                  ("vornik-reload-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_folder);
        Write("edit.json", kSoft);
        Write("other.json", kSoft);
        const auto asset = haptic_renderer::LoadTextAsset(_folder / "edit.json");
        const engine::Engine::BuildScope scope(_engine);
        auto& object = _engine.CreateObject("Players");
        _vibration = &object.AddComponent<playback::MobileHapticsVibration>();
        _vibration->SetMaterials({nullptr, asset});  // an absent entry first: indices shift
        _texture = &object.AddComponent<playback::MobileHapticsTexture>();
        _texture->SetMaterials({asset});
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(_folder / name, std::ios::trunc) << text;
    }

    // Polls as frames would, with the test's clock past the quiet period each time, until a
    // report comes or two seconds of real time pass (the notification is asynchronous).
    void PollUntilReported(MaterialReload& reload, size_t reports) {
        for (int i = 0; i < 200 && reload.Reports().size() < reports; ++i) {
            reload.Poll();
            _now += 1.0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    AMobileHapticsReader::MaterialInfos Record(const AMobileHapticsReader& player, int index) {
        AMobileHapticsReader::MaterialInfos infos;
        EXPECT_TRUE(player.GetMaterialInfos(index, infos));
        return infos;
    }

    std::filesystem::path _folder;
    engine::Engine _engine;
    host::HostSession _session{_engine};
    playback::MobileHapticsVibration* _vibration = nullptr;
    playback::MobileHapticsTexture* _texture = nullptr;
    double _now = 0;
};

TEST_F(MaterialReloadTest, ASavedFileIsRebuiltInEveryPlayerAtItsIndex) {
    MaterialReload reload(_engine, _folder, [this] { return _now; });
    ASSERT_TRUE(reload.Active());
    const auto before = Record(*_vibration, 0);
    _vibration->PlayVibration(0);  // playing when the edit lands
    _texture->PlayTexture01(0, 0.5f);

    Write("edit.json", kHard);
    PollUntilReported(reload, 1);
    ASSERT_EQ(reload.Reports(), std::vector<std::string>{"reloaded edit.json in 2 players"});
    const auto after = Record(*_vibration, 0);
    EXPECT_NE(after.id, before.id);
    EXPECT_EQ(after.vibrationLength, 0.04f);
    EXPECT_EQ((*after.pattern)[0], 255);
    EXPECT_EQ((*before.pattern)[0], 51) << "a copy taken before keeps its arrays";
    EXPECT_EQ(_vibration->Materials()[1], after.material);
    EXPECT_EQ(Record(*_texture, 0).material, after.material);
    _vibration->PlayVibration(0);
    _texture->PlayTexture01(0, 0.1f);  // the current texture follows the edit
}

TEST_F(MaterialReloadTest, ABrokenEditKeepsTheLastGoodVersionAndSaysWhy) {
    MaterialReload reload(_engine, _folder, [this] { return _now; });
    const auto before = Record(*_vibration, 0);
    const log::Capture capture;
    Write("edit.json", "{\"version\": 1, \"vibration\": [");
    PollUntilReported(reload, 1);
    ASSERT_EQ(reload.Reports().size(), 1u);
    EXPECT_EQ(reload.Reports()[0].rfind("edit.json: Corrupted material", 0), 0u)
        << reload.Reports()[0];
    EXPECT_NE(reload.Reports()[0].find("the last good version keeps playing"), std::string::npos);
    // With the renderer's reason, as the haptics tool gives it.
    EXPECT_NE(reload.Reports()[0].find("parse error at line 1, column"), std::string::npos)
        << reload.Reports()[0];
    EXPECT_EQ(Record(*_vibration, 0).id, before.id);
    EXPECT_EQ(Record(*_vibration, 0).pattern, before.pattern);

    Write("edit.json", kHard);  // fixed again
    PollUntilReported(reload, 2);
    EXPECT_EQ(reload.Reports().back(), "reloaded edit.json in 2 players");
}

// A material replaced by something that is no file (a FIFO, a link to an endless device) is
// said to be so, never read, and the last good version keeps playing.
TEST_F(MaterialReloadTest, ASavedFileThatIsNoRegularFileIsSaidToBeSo) {
    vornik::testing::HangGuard guard;
    const struct {
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
        std::string reason;
    } cases[] = {
        {"fifo", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "it is a FIFO, not a regular file"},
        {"zero",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); },
         "it is a character device, not a regular file"},
    };
    const auto before = Record(*_vibration, 0);
    for (const auto& c : cases) {
        MaterialReload reload(_engine, _folder, [this] { return _now; });
        const std::filesystem::path file = _folder / "edit.json";
        std::filesystem::remove(file);
        c.make(file);
        PollUntilReported(reload, 1);
        ASSERT_EQ(reload.Reports().size(), 1u) << c.name;
        EXPECT_NE(reload.Reports()[0].find(c.reason), std::string::npos) << reload.Reports()[0];
        EXPECT_NE(reload.Reports()[0].find("the last good version keeps playing"),
                  std::string::npos)
            << reload.Reports()[0];
        EXPECT_EQ(Record(*_vibration, 0).id, before.id) << c.name;
        std::filesystem::remove(file);
        Write("edit.json", kSoft);
    }
}

TEST_F(MaterialReloadTest, AFileNoPlayerHoldsChangesNothingAndQuietMeansWaiting) {
    double now = 0;
    MaterialReload reload(_engine, _folder, [&] { return now; });
    const auto before = Record(*_vibration, 0);
    Write("other.json", kHard);
    Write("notes.txt", "not a material");
    for (int i = 0; i < 50; ++i) {
        reload.Poll();
        now += 1.0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(reload.Reports().empty());
    EXPECT_EQ(Record(*_vibration, 0).id, before.id);

    // While the file keeps changing, nothing is taken; once it is quiet, it is.
    now = 1000;
    Write("edit.json", kHard);
    for (int i = 0; i < 50; ++i) {
        reload.Poll();  // the clock stands still: never quiet long enough
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(reload.Reports().empty());
    now += MaterialReload::kQuietSeconds + 0.01;
    reload.Poll();
    EXPECT_EQ(reload.Reports().size(), 1u);
}

// Paths come from a server the page trusts no further than this: only a material of the
// haptics folder may be written over.
TEST(ReloadableMaterial, IsAJsonFileDirectlyInTheHapticsFolder) {
    const std::pair<const char*, bool> cases[] = {
        {"haptics/tap.json", true},
        {"haptics/engine_rumble.json", true},
        {"", false},
        {"haptics/", false},
        {"haptics/.json", false},
        {"haptics/.tap.json", false},  // an editor's hidden copy
        {"haptics/tap.txt", false},
        {"haptics/tap", false},
        {"scenes/showcase.json", false},
        {"haptics/sub/tap.json", false},
        {"haptics/../scenes/showcase.json", false},
        {"../haptics/tap.json", false},
        {"haptics/./tap.json", false},
        {"/haptics/tap.json", false},
        {"/assets/haptics/tap.json", false},
        {"haptics\\tap.json", false},
        {"tap.json", false},
    };
    for (const auto& [path, reloadable] : cases) {
        EXPECT_EQ(IsReloadableMaterial(path), reloadable) << path;
    }
    EXPECT_FALSE(IsReloadableMaterial(std::string_view("haptics/tap.json\0x", 18)));
}

}  // namespace
}  // namespace vornik::showcase
