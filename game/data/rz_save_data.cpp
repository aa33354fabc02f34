/*
 * Stores text enciphered under the key given to Init, and reads it back by save name. PathOf turns
 * the name into a file path, the store does the file work, and Decipher checks and recovers the
 * text. Init must come before WriteData and before a read that reaches Decipher, since both assert
 * that a key is set. ReadData tries the main file alone, while ReadDataSafely goes on to the
 * backup and reports which source it used.
 */
#include "game/data/rz_save_data.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/data/rz_encrypt.h"

namespace escape {

RZSaveData::RZSaveData() = default;

RZSaveData& RZSaveData::SP() { return RunContext::Current().Service<RZSaveData>(); }

void RZSaveData::Init(std::string_view key) { m_bkey = ToBytes(key); }

std::filesystem::path RZSaveData::PathOf(std::string_view name) const {
    // A folder set on this object takes precedence over the application's data path.
    std::filesystem::path folder = folder_ ? *folder_ : RunContext::Current().App().persistentDataPath;
    return folder / std::filesystem::path(std::string(name));
}

bool RZSaveData::isExists(std::string_view name) { return store_.Exists(PathOf(name)); }

std::optional<std::string> RZSaveData::Decipher(const Bytes& bytes) const {
    ESCAPE_ASSERT(m_bkey.has_value());
    return RZEncrypt::DecryptToString(bytes, *m_bkey);
}

bool RZSaveData::WriteData(std::string_view name, std::string_view data) {
    ESCAPE_ASSERT(m_bkey.has_value());
    const auto file = PathOf(name);
    Bytes enciphered = RZEncrypt::Encrypt(data, *m_bkey);
    // The callback lets the store judge old bytes by whether they decipher under the current key.
    bool ok = store_.Write(file, enciphered, [this](const Bytes& old) { return Decipher(old).has_value(); });
    if (!ok) Log::Error(file.string() + ": the save could not be written completely; the previous save is kept");
    return ok;
}

std::string RZSaveData::ReadData(std::string_view name) {
    const auto file = PathOf(name);
    // A missing file gives empty text without a log entry; the failures below also give empty text
    // but log an error.
    if (!store_.Exists(file)) return {};
    Bytes bytes;
    if (!store_.Read(file, bytes)) {
        Log::Error(file.string() + ": the save file could not be read");
        return {};
    }
    auto text = Decipher(bytes);
    if (!text) {
        Log::Error(file.string() + ": the save file could not be deciphered (damaged, or written with another key)");
        return {};
    }
    return *text;
}

SaveLoad RZSaveData::ReadDataSafely(std::string_view name, const std::function<bool(const std::string&)>& accept) {
    SaveLoad result;
    const auto file = PathOf(name);
    // Fills out only after reading, deciphering and acceptance have all succeeded, so a failed
    // main file leaves nothing behind for the backup attempt. An empty accept function skips the
    // last check.
    auto tryRead = [&](const std::filesystem::path& path, std::string& out) {
        Bytes bytes;
        if (!store_.Read(path, bytes)) return false;
        auto text = Decipher(bytes);
        if (!text || (accept && !accept(*text))) return false;
        out = std::move(*text);
        return true;
    };

    if (store_.Exists(file)) {
        if (tryRead(file, result.text)) {
            result.from = SaveSource::Main;
            return result;
        }
        // Set for whichever step of tryRead failed, a refusal by accept included.
        result.mainDamaged = true;
        result.movedAside = store_.MoveAside(file);
        if (result.movedAside)
            Log::Warning(file.string() + ": the save file is damaged or was written with another key; kept as " +
                         result.movedAside->string());
        else
            Log::Error(file.string() + ": the save file is damaged and could not be moved aside");
    }
    const auto backup = SaveFileStore::BackupOf(file);
    // Reached also when the main file does not exist, so a backup alone is enough to restore
    // progress; mainDamaged then stays as it was.
    if (store_.Exists(backup)) {
        if (tryRead(backup, result.text)) {
            result.from = SaveSource::Backup;
            Log::Warning(file.string() + ": progress read from the backup " + backup.string());
            return result;
        }
        Log::Warning(backup.string() + ": the backup is damaged too");
    }
    result.text.clear();
    // With neither file present nothing is logged, as on a first run.
    if (result.mainDamaged) Log::Warning(file.string() + ": no readable save; starting with first-run progress");
    return result;
}

}  // namespace escape
