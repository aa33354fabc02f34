// The save reader: the file's bytes are deciphered (the framing check), the
// text is mapped onto the progress; Base64 text is decoded likewise. What is
// accepted is written again and must read back the same.
//
// The first byte picks what the rest is: 0 the save file's bytes, 1 Base64
// text of them, 2 the save file as the game's loader finds it at start-up
// (the progress manager's Init, with its fall-backs), anything else the
// deciphered text (so that the mapping gets well-formed documents to mutate).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <filesystem>
#include <fstream>

#include "engine/core/resources.h"
#include "engine/core/run.h"
#include "engine/json/json_mapper.h"
#include "game/core/rz_execute_mgr.h"
#include "game/data/level_vo.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "fuzz/fuzz_check.h"
#include "game/data/base64.h"
#include "game/data/rz_encrypt.h"
#include "game/data/user_data.h"

namespace {

using namespace escape;

constexpr std::string_view kKey = "com.rz.escape";

void MapProgress(const std::string& text) {
    auto first = json::JsonMapper::ToObject<UserData>(text, "UserData.rezo");
    if (!first) return;
    const std::string written = json::JsonMapper::ToJson(*first);
    auto second = json::JsonMapper::ToObject<UserData>(written, "UserData.rezo");
    FUZZ_CHECK(second.value.has_value(), written);
    FUZZ_CHECK(json::JsonMapper::ToJson(*second) == written, written);

    // And through the cipher, as the game writes it.
    Bytes file = RZEncrypt::Encrypt(written, ToBytes(kKey));
    auto back = RZEncrypt::DecryptToString(file, ToBytes(kKey));
    FUZZ_CHECK(back && *back == written, written);
}

void Decipher(ByteView bytes) {
    auto text = RZEncrypt::DecryptToString(bytes, ToBytes(kKey));
    if (!text) return;
    // Enciphering what came out gives a file that deciphers to the same text.
    auto again = RZEncrypt::DecryptToString(RZEncrypt::Encrypt(*text, ToBytes(kKey)), ToBytes(kKey));
    FUZZ_CHECK(again && *again == *text, *text);
    MapProgress(*text);
}

// A data folder in memory (fsync costs nothing there), emptied for every input.
std::filesystem::path DataFolder() {
    std::error_code ec;
    static const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm", ec)
                                                    ? "/dev/shm/escape-fuzz-save"
                                                    : "/tmp/escape-fuzz-save";
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void LoadAtStart(std::string_view file) {
    const auto folder = DataFolder();
    std::ofstream(folder / "UserData.rezo", std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
    RunOptions o;
    o.assetsDir = ESCAPE_ASSETS_DIR;
    o.dataDir = folder;
    o.identifier = std::string(kKey);
    RunContext run(o);
    RZExecuteMgr::SP().Init(VTExecuteTag::TagMaxNum);
    TextAsset levels;
    levels.path = "Configs/LevelCfg";
    levels.text = R"([{"ID":"s1","Path":"Level1","Order":1,"AnswerID":1,"NextID":"s2"},
                      {"ID":"s2","Path":"Level2","Order":2,"AnswerID":2,"NextID":""}])";
    LevelVoCfgMgr::SP().Init(&levels);
    auto& users = VTUserDataManager::SP();
    users.Init();
    // Whatever was found, the game now has a save file that reads back as its progress.
    std::ifstream in(folder / "UserData.rezo", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto text = RZEncrypt::DecryptToString(ToBytes(saved), ToBytes(kKey));
    FUZZ_CHECK(text.has_value(), "the save file does not decipher after start-up");
    auto back = json::JsonMapper::ToObject<UserData>(*text, "UserData.rezo");
    FUZZ_CHECK(back.value.has_value(), *text);
    FUZZ_CHECK(json::JsonMapper::ToJson(*back) == json::JsonMapper::ToJson(users.Data()), *text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0]) {
        case 0: Decipher(ToBytes(rest)); break;
        case 1: {
            auto bytes = base64::Decode(rest);
            if (!bytes) break;
            // Decoding is exact: the encoding of the bytes decodes to them again.
            const std::string text = base64::Encode(*bytes);
            auto again = base64::Decode(text);
            FUZZ_CHECK(again && *again == *bytes, text);
            auto viaCipher = RZEncrypt::DecryptBase64StringToString(rest, ToBytes(kKey));
            auto direct = RZEncrypt::DecryptToString(*bytes, ToBytes(kKey));
            FUZZ_CHECK(viaCipher == direct, rest);
            Decipher(*bytes);
            break;
        }
        case 2: LoadAtStart(rest); break;
        default: MapProgress(std::string(rest)); break;
    }
    return 0;
}
