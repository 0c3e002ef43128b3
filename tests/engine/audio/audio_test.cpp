/*
 * Drives the static Audio calls against a recording backend, and the mixer backend against SDL's
 * dummy driver. The fixture writes two short WAV files to a temporary folder and makes it the
 * resource root, so clip names resolve without the game's assets. Volumes, mute and the backend
 * are static state shared by the tests, so the destructor restores them. Tests that hand over a
 * backend keep a raw pointer to read its records, valid only while that backend stays installed.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/audio/null_audio_backend.h"
#include "engine/data/resources.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// A tenth of a second of 16-bit mono silence.
void WriteWav(const std::filesystem::path& file) {
    // 22050 / 10 gives 2205 samples, and at two bytes each 4410 data bytes.
    const uint32_t rate = 22050, samples = rate / 10, dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes as they lie in memory, which matches the little-endian WAV fields on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header minus 8 is 36, plus 4410
    // makes 4446.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second: 22050 samples of two bytes, so 44100.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) u16(0);
}

class AudioTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folders.
    AudioTest() : dir_(std::filesystem::temp_directory_path() / ("trio_audio_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_ / "Sounds");
        WriteWav(dir_ / "Sounds" / "click.wav");
        WriteWav(dir_ / "Sounds" / "theme.wav");
        Resources::SetRoot(dir_);
    }
    ~AudioTest() override {
        Audio::SetBackend(nullptr);
        Audio::SetMusicVolume(1);
        Audio::SetEffectsVolume(1);
        Audio::SetMuted(false);
        std::filesystem::remove_all(dir_);
    }
    testing::Harness h;
    std::filesystem::path dir_;
};

TEST_F(AudioTest, NullBackendRecordsMusicAndEffectsAndRefusesMissingClips) {
    auto owned = std::make_unique<NullAudioBackend>();
    NullAudioBackend* backend = owned.get();
    Audio::SetBackend(std::move(owned));
    EXPECT_TRUE(Audio::PlayMusic("Sounds/theme", true));
    EXPECT_TRUE(Audio::IsMusicPlaying());
    EXPECT_TRUE(Audio::PlayOneShot("Sounds/click", 0.5f));
    EXPECT_TRUE(Audio::PlayOneShot("Sounds/click", 3));  // clamped
    EXPECT_FALSE(Audio::PlayOneShot("Sounds/missing"));
    EXPECT_FALSE(Audio::PlayMusic("Sounds/missing", true));
    Audio::StopMusic();
    using Call = NullAudioBackend::Call;
    // Missing clips leave no entry, the volume of 3 arrives as 1, and the stop names the track it
    // ended.
    EXPECT_EQ(backend->calls, (std::vector<Call>{{"music", "Sounds/theme", 1, true},
                                                 {"effect", "Sounds/click", 0.5f, false},
                                                 {"effect", "Sounds/click", 1, false},
                                                 {"stopMusic", "Sounds/theme", 1, false}}));
    EXPECT_FALSE(Audio::IsMusicPlaying());
    EXPECT_TRUE(h.Logged("Sounds/missing"));
}

TEST_F(AudioTest, VolumesAndMuteCarryOverToANewBackend) {
    Audio::SetMusicVolume(0.25f);
    // Clamped to 0 and remembered while no backend is installed.
    Audio::SetEffectsVolume(-1);
    Audio::SetMuted(true);
    auto owned = std::make_unique<NullAudioBackend>();
    NullAudioBackend* backend = owned.get();
    Audio::SetBackend(std::move(owned));
    EXPECT_EQ(backend->musicVolume, 0.25f);
    EXPECT_EQ(backend->effectsVolume, 0);
    EXPECT_TRUE(backend->muted);
}

TEST_F(AudioTest, MusicStartedBeforeTheDeviceOpensPlaysOnIt) {
    // Succeeds without a backend: the request is kept and started on the one installed next.
    ASSERT_TRUE(Audio::PlayMusic("Sounds/theme", true));
    auto owned = std::make_unique<NullAudioBackend>();
    NullAudioBackend* backend = owned.get();
    Audio::SetBackend(std::move(owned));
    EXPECT_TRUE(backend->IsMusicPlaying());
    // Stopping also forgets the request, so the next backend starts silent.
    Audio::StopMusic();
    Audio::SetBackend(std::make_unique<NullAudioBackend>());
    EXPECT_FALSE(Audio::IsMusicPlaying());
}

TEST_F(AudioTest, MixerPlaysClipsOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // never the machine's speakers
    // Null when no device opens, which says nothing about the mixer, so the test is skipped and
    // not failed.
    auto mixer = MakeMixerBackend();
    if (!mixer) GTEST_SKIP() << "no audio device, not even the dummy one";
    EXPECT_TRUE(mixer->PlayEffect("Sounds/click", 1));
    EXPECT_TRUE(mixer->PlayMusic("Sounds/theme", true));
    EXPECT_TRUE(mixer->IsMusicPlaying());
    mixer->StopMusic();
    EXPECT_FALSE(mixer->IsMusicPlaying());
    EXPECT_FALSE(mixer->PlayEffect("Sounds/missing", 1));
    EXPECT_FALSE(mixer->PlayMusic("Sounds/missing", false));
}

}  // namespace
}  // namespace engine
