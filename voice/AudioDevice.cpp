// Sound device probe and silencing of the audio libraries.
//
// Both libraries are reached with dlopen: the speech engine already links
// them, so the handles below name the very instances the engine plays with,
// and the program needs neither their development headers nor a hard link
// dependency on them.
#include "AudioDevice.h"

#include <dlfcn.h>

#include <mutex>

namespace yomitor::voice {
namespace {

// ALSA's error handler type, as libasound calls it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The parts of pcaudio (the engine's audio library) the probe needs.
struct PcAudioObject;
using PcCreate = PcAudioObject* (*)(const char* device, const char* application,
                                    const char* description);
using PcOpen = int (*)(PcAudioObject*, int format, unsigned int rate, unsigned char channels);
using PcClose = void (*)(PcAudioObject*);
using PcDestroy = void (*)(PcAudioObject*);
constexpr int kPcFormatS16Le = 2;           // AUDIO_OBJECT_FORMAT_S16LE in pcaudio's ABI
constexpr unsigned int kProbeRate = 22050;  // the engine's own sample rate

void* OpenLibrary(const char* name) {
    // Never closed: the ALSA handler must outlive every later use of ALSA.
    return dlopen(name, RTLD_NOW | RTLD_GLOBAL);
}

}  // namespace

void SilenceAudioLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* alsa = OpenLibrary("libasound.so.2");
        if (alsa == nullptr) return;
        auto setHandler =
            reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler != nullptr) setHandler(&SilentAlsaError);
    });
}

bool SoundOutputAvailable() {
    SilenceAudioLibraries();
    void* pcaudio = OpenLibrary("libpcaudio.so.0");
    if (pcaudio == nullptr) return false;
    auto create = reinterpret_cast<PcCreate>(dlsym(pcaudio, "create_audio_device_object"));
    auto open = reinterpret_cast<PcOpen>(dlsym(pcaudio, "audio_object_open"));
    auto close = reinterpret_cast<PcClose>(dlsym(pcaudio, "audio_object_close"));
    auto destroy = reinterpret_cast<PcDestroy>(dlsym(pcaudio, "audio_object_destroy"));
    if (create == nullptr || open == nullptr || close == nullptr || destroy == nullptr)
        return false;
    PcAudioObject* device = create(nullptr, "Yomitor", "Text-to-Speech");
    if (device == nullptr) return false;
    const bool opened = open(device, kPcFormatS16Le, kProbeRate, 1) == 0;
    if (opened) close(device);
    destroy(device);
    return opened;
}

}  // namespace yomitor::voice
