// ReadTextFile and WriteTextFile.
#include "TextFiles.h"

#include "ComponentError.h"

namespace yomitor::files {

std::string ReadTextFile(const std::string& path) {
    try {
        FileSystemObject fso;
        if (!fso.FileExists(path)) return {};
        auto stream = fso.OpenTextFile(path, IoMode::ForReading);
        std::string text;
        try {
            text = stream->ReadAll();
        } catch (const ComponentError&) {
            stream->Close();
            return {};
        }
        stream->Close();
        return text;
    } catch (const ComponentError&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void WriteTextFile(const FileSystemObject& fso, const std::string& text, const std::string& path) {
    auto stream = fso.CreateTextFile(path, true);
    try {
        stream->Write(text);
    } catch (...) {
        try {
            stream->Close();
        } catch (const ComponentError&) {
        }
        throw;
    }
    stream->Close();
}

}  // namespace yomitor::files
