// The names of the dictionaries in the program's folder and of the folder
// of their text sources: the rebuild writes them, the lookup reads them, the
// program folder links them.
#pragma once

namespace yomitor::files {

inline constexpr const char* kEnglishJapaneseDictionary = "qmtDICEJ";
inline constexpr const char* kEnglishEnglishDictionary = "qmtDICEE";
inline constexpr const char* kDictionarySourceFolder = "qmtDICDATA";

}  // namespace yomitor::files
