// The universal parts of speech the tagger tells, with their names as the
// annotated data writes them ("NOUN", "VERB", ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace yomitor::sense {

enum class Upos : uint8_t {
    Adj,
    Adp,
    Adv,
    Aux,
    Cconj,
    Det,
    Intj,
    Noun,
    Num,
    Part,
    Pron,
    Propn,
    Punct,
    Sconj,
    Sym,
    Verb,
    X
};
inline constexpr int kUposCount = static_cast<int>(Upos::X) + 1;

// "ADJ", "ADP", ... "X".
std::string_view UposName(Upos upos);
// The part of speech a name stands for; nothing for any other text.
std::optional<Upos> UposFromName(std::string_view name);

}  // namespace yomitor::sense
