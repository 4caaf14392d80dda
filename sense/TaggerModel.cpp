// Writing and checking the tagger's model file.
#include "sense/TaggerModel.h"

#include <cassert>
#include <cstring>

#include "files/ComponentError.h"
#include "sense/TaggerFeatures.h"

namespace yomitor::sense {

namespace {

// Turns a tagger model into one block of bytes and back, with the same field order on both sides.
// FormatTaggerModel appends everything through Writer and ends with a checksum of what came
// before; malformed models are caught by assertions. ParseTaggerModel checks magic and checksum
// first, then walks the body with Reader, which throws ComponentError instead of reading past the
// end. Counts from the file are tested against limits or the bytes left before memory is sized by
// them. A change to WriteStage or FormatTaggerModel needs its match in ReadStage or
// ParseTaggerModel, and a new format version.
constexpr std::string_view kMagic = "YOMITAG\n";
constexpr uint32_t kFormatVersion = 2;
constexpr uint32_t kMaxStages = 2;
// Ranges wide enough for any model the training makes, narrow enough that
// a score times the scale over the temperature stays a finite number.
constexpr float kLeastScale = 1e-12f;
constexpr float kMostScale = 1e3f;
constexpr float kLeastTemperature = 1e-3f;
constexpr float kMostTemperature = 1e4f;

// Appends values in little-endian order whatever the machine's own order is: U32 of 0x0A0B0C0D
// goes out as 0D 0C 0B 0A.
class Writer {
  public:
    void U8(uint8_t v) { out_ += static_cast<char>(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void F32(float v) {
        uint32_t bits;
        // Copies the bit pattern, so the float comes back exactly; F32 in Reader does the reverse.
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Bytes(std::string_view bytes) { out_ += bytes; }
    void Keys(const std::vector<uint32_t>& keys) {
        for (size_t k = 0; k < keys.size(); ++k) {
            // The same rule Reader::Keys enforces, so a model that passes here is not refused for
            // its key order when read back.
            assert(keys[k] != 0 && (k == 0 || keys[k - 1] < keys[k]));
            U32(keys[k]);
        }
    }
    std::string& Out() { return out_; }

  private:
    std::string out_;
};

// A cursor over bytes it does not own. `at_` never passes the end, and the `what` given to each
// read names the place in the error message.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::string_view Take(size_t n, const char* what) {
        // Compares with the bytes left rather than adding n to `at_`, so a huge n cannot wrap
        // round and pass.
        if (bytes_.size() - at_ < n) Fail(std::string("the file ends inside ") + what);
        const std::string_view part = bytes_.substr(at_, n);
        at_ += n;
        return part;
    }
    uint8_t U8(const char* what) { return static_cast<uint8_t>(Take(1, what)[0]); }
    uint32_t U32(const char* what) {
        const std::string_view b = Take(4, what);
        uint32_t v = 0;
        // Starts from the last byte, the most significant: 34 12 00 00 becomes 0x1234. The
        // unsigned cast stops bytes from 0x80 up from spreading their sign bit.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[i]);
        return v;
    }
    float F32(const char* what) {
        const uint32_t bits = U32(what);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // `count` keys, strictly increasing and none 0. The count is checked
    // against the bytes left before anything is allocated for it.
    std::vector<uint32_t> Keys(uint32_t count, const char* what) {
        if (Left() / 4 < count) Fail(std::string("the file ends inside ") + what);
        std::vector<uint32_t> keys(count);
        for (uint32_t k = 0; k < count; ++k) {
            keys[k] = U32(what);
            if (keys[k] == 0 || (k > 0 && keys[k] <= keys[k - 1]))
                Fail(std::string(what) + " out of order");
        }
        return keys;
    }
    size_t Left() const { return bytes_.size() - at_; }
    [[noreturn]] static void Fail(const std::string& why) {
        throw ComponentError("not a tagger model: " + why);
    }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// A space counts as not printable here. Bytes above 0x7F fail whether char is signed (negative, so
// below ' ') or unsigned (above '~'). Empty text passes, so the caller tests for that itself.
bool IsPrintableAscii(std::string_view text) {
    for (char c : text)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// Stores the length of each feature's run instead of its start; ReadStage adds the lengths up
// again. The starts {0, 2, 5} are written as counts 2 and 3.
void WriteStage(Writer& w, const TaggerWeights& stage, size_t labelCount) {
    const size_t features = stage.keys.size();
    assert(stage.starts.size() == features + 1 && stage.starts.front() == 0);
    assert(stage.starts.back() == stage.classes.size());
    assert(stage.classes.size() == stage.weights.size());
    w.U32(static_cast<uint32_t>(features));
    w.U32(static_cast<uint32_t>(stage.classes.size()));
    w.F32(stage.scale);
    w.Keys(stage.keys);
    for (size_t f = 0; f < features; ++f) {
        const uint32_t count = stage.starts[f + 1] - stage.starts[f];
        assert(count >= 1 && count <= labelCount);
        (void)labelCount;
        // Fits a byte because FormatTaggerModel allows at most 255 labels.
        w.U8(static_cast<uint8_t>(count));
    }
    for (uint8_t c : stage.classes) w.U8(c);
    // Negative weights go out in two's complement: -2 becomes 0xFFFE, the bytes FE FF.
    for (int16_t weight : stage.weights) w.U16(static_cast<uint16_t>(weight));
}

TaggerWeights ReadStage(Reader& r, uint32_t labelCount) {
    TaggerWeights stage;
    const uint32_t featureCount = r.U32("a stage's header");
    const uint32_t weightCount = r.U32("a stage's header");
    stage.scale = r.F32("a stage's header");
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(stage.scale >= kLeastScale && stage.scale <= kMostScale))
        Reader::Fail("a weight scale out of range");
    // Each feature takes 5 bytes (key and count) and each weight 3 (label and value). With 10
    // features, 20 weights and 100 bytes left, (100 - 50) / 3 = 16 is below 20, so the stage is
    // refused. The min keeps the subtraction from wrapping below zero, and the 64-bit product
    // keeps a large feature count from overflowing.
    if ((r.Left() - std::min<size_t>(r.Left(), uint64_t{featureCount} * 5)) / 3 < weightCount)
        Reader::Fail("the file ends inside a stage");
    stage.keys = r.Keys(featureCount, "feature keys");
    stage.starts.assign(featureCount + 1, 0);
    for (uint32_t f = 0; f < featureCount; ++f) {
        const uint8_t count = r.U8("the weight counts");
        if (count == 0 || count > labelCount) Reader::Fail("a weight count out of range");
        stage.starts[f + 1] = stage.starts[f] + count;
    }
    // Must hold before the loops below, which use `starts` to index `classes` and `weights`.
    if (stage.starts.back() != weightCount) Reader::Fail("weight counts that do not add up");
    const std::string_view classes = r.Take(weightCount, "the label numbers");
    stage.classes.assign(classes.begin(), classes.end());
    for (uint32_t f = 0; f < featureCount; ++f) {
        for (uint32_t k = stage.starts[f]; k < stage.starts[f + 1]; ++k) {
            // Labels are later used as indexes, so each must be below the label count. The order
            // test compares within one feature's run only and so also rules out a label listed
            // twice; the next feature may start again from 0.
            if (stage.classes[k] >= labelCount) Reader::Fail("a label number out of range");
            if (k > stage.starts[f] && stage.classes[k] <= stage.classes[k - 1])
                Reader::Fail("label numbers out of order");
        }
    }
    const std::string_view weights = r.Take(size_t{weightCount} * 2, "the weights");
    stage.weights.resize(weightCount);
    for (uint32_t k = 0; k < weightCount; ++k) {
        const auto low = static_cast<unsigned char>(weights[2 * k]);
        const auto high = static_cast<unsigned char>(weights[2 * k + 1]);
        // Joins the bytes as unsigned before the signed cast: FE FF gives 0xFFFE, then -2.
        stage.weights[k] = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    }
    return stage;
}

}  // namespace

// 32-bit FNV-1a, relying on unsigned arithmetic wrapping modulo 2^32. The cast makes the result
// the same whether char is signed or not. It detects accidental damage, not deliberate changes.
uint32_t TaggerModelChecksum(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

std::string FormatTaggerModel(const TaggerModelData& model) {
    assert(!model.labels.empty() && model.labels.size() <= 255);
    assert(!model.stages.empty() && model.stages.size() <= kMaxStages);
    assert(model.wordKeys.size() == model.wordFacts.size());
    Writer w;
    w.Bytes(kMagic);
    w.U32(kFormatVersion);
    w.U32(kFeatureSetVersion);
    w.U32(static_cast<uint32_t>(model.labels.size()));
    w.U32(static_cast<uint32_t>(model.wordKeys.size()));
    w.U32(static_cast<uint32_t>(model.stages.size()));
    w.F32(model.temperature);
    for (const TaggerLabel& label : model.labels) {
        assert(!label.xpos.empty() && label.xpos.size() <= 255);
        w.U8(static_cast<uint8_t>(label.upos));
        w.U8(static_cast<uint8_t>(label.xpos.size()));
        w.Bytes(label.xpos);
    }
    w.Keys(model.wordKeys);
    for (uint8_t facts : model.wordFacts) w.U8(facts);
    for (const TaggerWeights& stage : model.stages) WriteStage(w, stage, model.labels.size());
    // The checksum is computed before U32 appends its own four bytes, so it covers exactly what
    // precedes it.
    w.U32(TaggerModelChecksum(w.Out()));
    return std::move(w.Out());
}

TaggerModelData ParseTaggerModel(std::string_view bytes) {
    // The length test comes first: it makes the subtraction of 4 below valid and leaves room for
    // the magic and the checksum.
    if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic)
        Reader::Fail("no model header");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    // Checked before any field is read, so a damaged file is reported as damaged rather than as
    // some odd count. A file of another version with a sound checksum goes on to the version
    // tests.
    if (Reader(bytes.substr(bytes.size() - 4)).U32("the checksum") != TaggerModelChecksum(body))
        Reader::Fail("the checksum does not match (a damaged or cut file)");
    Reader r(body);
    r.Take(kMagic.size(), "the header");
    if (r.U32("the header") != kFormatVersion) Reader::Fail("another format version");
    if (r.U32("the header") != kFeatureSetVersion) Reader::Fail("another feature set");
    const uint32_t labelCount = r.U32("the header");
    const uint32_t wordCount = r.U32("the header");
    const uint32_t stageCount = r.U32("the header");
    TaggerModelData model;
    model.temperature = r.F32("the header");
    // Label numbers are stored in one byte, and this limit also bounds the resize below.
    if (labelCount == 0 || labelCount > 255) Reader::Fail("a label count out of range");
    if (stageCount == 0 || stageCount > kMaxStages) Reader::Fail("a stage count out of range");
    if (!(model.temperature >= kLeastTemperature && model.temperature <= kMostTemperature))
        Reader::Fail("a temperature out of range");
    model.labels.resize(labelCount);
    for (TaggerLabel& label : model.labels) {
        const uint8_t upos = r.U8("the labels");
        // Tested before the cast, so no Upos outside the known values is ever made.
        if (upos >= kUposCount) Reader::Fail("an unknown part of speech");
        label.upos = static_cast<Upos>(upos);
        // The inner call reads the length byte first; Take then returns that many bytes, copied
        // since the model outlives `bytes`.
        label.xpos = std::string(r.Take(r.U8("the labels"), "the labels"));
        if (label.xpos.empty() || !IsPrintableAscii(label.xpos))
            Reader::Fail("a Penn tag that is empty or not printable");
    }
    // A word takes 5 bytes, a 4-byte key and a fact byte, so this covers both arrays read below.
    if (r.Left() / 5 < wordCount) Reader::Fail("the file ends inside the word list");
    model.wordKeys = r.Keys(wordCount, "word keys");
    const std::string_view facts = r.Take(wordCount, "the word facts");
    model.wordFacts.assign(facts.begin(), facts.end());
    for (uint32_t s = 0; s < stageCount; ++s) model.stages.push_back(ReadStage(r, labelCount));
    // Together with the length tests this makes the body exactly one model, with nothing trailing.
    if (r.Left() != 0) Reader::Fail("bytes after the last stage");
    return model;
}

}  // namespace yomitor::sense
