#pragma once
// The save file: named files in the persistent data folder, holding text
// enciphered with XXTEA under a key set once by Init (user progress passes
// the application identifier). One per run, through SP().
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/byte_view.h"
#include "game/data/save_file_store.h"

namespace escape {

enum class SaveSource { None, Main, Backup };

// What a careful read found.
struct SaveLoad {
    SaveSource from = SaveSource::None;
    std::string text;                                // the accepted text (from the file or its backup)
    bool mainDamaged = false;                        // the file existed but could not be used
    std::optional<std::filesystem::path> movedAside; // where the damaged file was put
};

class RZSaveData {
public:
    RZSaveData();
    static RZSaveData& SP();

    void Init(std::string_view key);
    bool IsInited() const { return m_bkey.has_value(); }

    bool isExists(std::string_view name);
    // Enciphers and writes the whole text; false (logged) when the file system failed.
    bool WriteData(std::string_view name, std::string_view data);
    // The deciphered text; the empty string when the file does not exist or
    // cannot be deciphered (the latter is logged).
    std::string ReadData(std::string_view name);

    // Reads the file, or when it is missing or damaged its backup. A text is
    // used only when it deciphers and `accept` takes it; a damaged file is
    // moved aside so that the next save does not overwrite it.
    SaveLoad ReadDataSafely(std::string_view name, const std::function<bool(const std::string&)>& accept);

    std::filesystem::path PathOf(std::string_view name) const;
    // The folder the files live in (the persistent data folder unless set).
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    SaveFileStore& Store() { return store_; }

    // The deciphered text of some file bytes under this key, null when the framing check fails.
    std::optional<std::string> Decipher(const Bytes& bytes) const;

private:
    std::optional<Bytes> m_bkey;
    std::optional<std::filesystem::path> folder_;
    SaveFileStore store_;
};

}  // namespace escape
