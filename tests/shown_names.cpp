#include "shown_names.h"

#include <string>
#include <vector>

namespace {

std::string repeated(const std::string &s, int times)
{
   std::string r;
   for (int i = 0; i < times; ++i)
      r += s;
   return r;
}

}  // namespace

const std::vector<ShownName> shown_names = {
    // One word in every shell: shown bare, in any script.
    {"report-2024_v1.2+final@home:x%.txt", "UTF-8", "report-2024_v1.2+final@home:x%.txt"},
    {"a=b", "UTF-8", "a=b"},
    {"caf\u00e9.txt", "UTF-8", "caf\u00e9.txt"},
    {"\u65e5\u672c\u8a9e.txt", "UTF-8", "\u65e5\u672c\u8a9e.txt"},
    {"\u0928\u092e\u0938\u094d\u0924\u0947", "UTF-8", "\u0928\u092e\u0938\u094d\u0924\u0947"},
    {"\u05e9\u05dc\u05d5\u05dd.txt", "UTF-8", "\u05e9\u05dc\u05d5\u05dd.txt"},
    {"\U0001f44d\U0001f3fd", "UTF-8", "\U0001f44d\U0001f3fd"},
    {"\u1100\u1161\u11a8 \uac00\u11a8", "UTF-8", "'\u1100\u1161\u11a8 \uac00\u11a8'"},  // jamo that join
    {"Ti\u1ebfng Vi\u1ec7t.txt", "UTF-8", "'Ti\u1ebfng Vi\u1ec7t.txt'"},  // Vietnamese, composed
    {"Vie\u0323\u0302t", "UTF-8", "Vie\u0323\u0302t"},                    // two marks of two classes
    // Shell syntax: quoted.
    {"$(echo PWNED)", "UTF-8", "'$(echo PWNED)'"},
    {"a b", "UTF-8", "'a b'"},
    {"=ls", "UTF-8", "'=ls'"},
    {"!!", "UTF-8", "'!!'"},
    {"report.pdf ", "UTF-8", "'report.pdf '"},
    {"back\\slash", "UTF-8", "'back\\slash'"},
    {"Don't Stop Me Now.mp3", "UTF-8", "\"Don't Stop Me Now.mp3\""},
    {"it's $5!", "UTF-8", "$'it\\'s $5!'"},  // $ and ! would be read inside double quotes
    // Controls, which would drive the terminal.
    {"report\x1b.pdf", "UTF-8", "$'report\\033.pdf'"},
    {"\x1b]0;title\x07", "UTF-8", "$'\\033]0;title\\a'"},
    {"new\nline\t\x7f", "UTF-8", "$'new\\nline\\t\\177'"},
    {"c1 \xc2\x9bJ", "UTF-8", "$'c1 \\302\\233J'"},
    // Bytes that are no character.
    {"lat\xe9in\xff", "UTF-8", "$'lat\\351in\\377'"},
    {"over\xc0\xaflong", "UTF-8", "$'over\\300\\257long'"},
    {"sur\xed\xa0\x80gate", "UTF-8", "$'sur\\355\\240\\200gate'"},
    {"\xfd\xad\x99\xb9\x96\xae", "UTF-8", "$'\\375\\255\\231\\271\\226\\256'"},
    // Characters that reorder the line.
    {"invoice\u202efdp.exe", "UTF-8", "$'invoice\\342\\200\\256fdp.exe'"},
    {"\u2028line\u2029para", "UTF-8", "$'\\342\\200\\250line\\342\\200\\251para'"},
    {"\u061c\u200e\u2066x\u2069", "UTF-8", "$'\\330\\234\\342\\200\\216\\342\\201\\246x\\342\\201\\251'"},
    // Characters that draw nothing, or a blank.
    {"re\u200bport\u2060.pdf\ufeff", "UTF-8", "$'re\\342\\200\\213port\\342\\201\\240.pdf\\357\\273\\277'"},
    {"re\u034fport\U000e0041.pdf", "UTF-8", "$'re\\315\\217port\\363\\240\\201\\201.pdf'"},
    {"re\u2061p\u206aort\u00ad", "UTF-8", "$'re\\342\\201\\241p\\342\\201\\252ort\\302\\255'"},
    {"report.pdf\u00a0", "UTF-8", "$'report.pdf\\302\\240'"},
    {"a\u2003b\u3000c", "UTF-8", "$'a\\342\\200\\203b\\343\\200\\200c'"},
    {"\u115f\u3164", "UTF-8", "$'\\341\\205\\237\\343\\205\\244'"},
    {"a\ufff9b\u2800c\U000110bd", "UTF-8", "$'a\\357\\277\\271b\\342\\240\\200c\\360\\221\\202\\275'"},
    // Joiners and variation selectors, which most terminals draw as nothing.
    {"\U0001f468\u200d\U0001f469\u200d\U0001f467", "UTF-8",
     "$'\U0001f468\\342\\200\\215\U0001f469\\342\\200\\215\U0001f467'"},
    {"\u2764\ufe0f\u264a\ufe0e", "UTF-8", "$'\u2764\\357\\270\\217\u264a\\357\\270\\216'"},
    {"\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645", "UTF-8",
     "$'\u0645\u06cc\\342\\200\\214\u062e\u0648\u0627\u0647\u0645'"},
    {"\u0915\u094d\u200d\u0937", "UTF-8", "$'\u0915\u094d\\342\\200\\215\u0937'"},
    {"x\U000e0100", "UTF-8", "$'x\\363\\240\\204\\200'"},
    // Characters newer than Unicode 11.0.
    {"a\U0001fae8b", "UTF-8", "$'a\\360\\237\\253\\250b'"},
    // What draws on the character before it, with nothing to draw on: at
    // the start, on an escape; jamo that do not join.
    {"\u0301abc", "UTF-8", "$'\\314\\201abc'"},
    {"x\u200b\u0301", "UTF-8", "$'x\\342\\200\\213\\314\\201'"},
    {"#\ufe0f\u20e3", "UTF-8", "$'#\\357\\270\\217\\342\\203\\243'"},
    // A mark on a space, and a skin tone on an emoji drawn as text by
    // default, which kitty draws as nothing.
    {"a \u0301b", "UTF-8", "$'a \\314\\201b'"},
    {"\u270c\U0001f3fb", "UTF-8", "$'\u270c\\360\\237\\217\\273'"},
    // A third mark, a mark again, a second of one class, an enclosing mark
    // and jamo past a syllable's shape, which terminals draw over others.
    {"a\u0323\u0301\u0334", "UTF-8", "$'a\u0323\u0301\\314\\264'"},
    {"e" + repeated("\u0301", 10), "UTF-8", "$'e\u0301" + repeated("\\314\\201", 9) + "'"},
    {"\u0e01\u0e48\u0e48", "UTF-8", "$'\u0e01\u0e48\\340\\271\\210'"},
    {"e\u0300\u0301", "UTF-8", "$'e\u0300\\314\\201'"},
    {"e\u0301\u0300", "UTF-8", "$'e\u0301\\314\\200'"},
    {"\u0e01\u0e48\u0e49", "UTF-8", "$'\u0e01\u0e48\\340\\271\\211'"},
    {"Tie\u0302\u0301ng", "UTF-8", "$'Tie\u0302\\314\\201ng'"},  // Vietnamese, decomposed
    {"#\u20e3", "UTF-8", "$'#\\342\\203\\243'"},
    {"\u1100\u1161\u1161", "UTF-8", "$'\u1100\u1161\\341\\205\\241'"},
    {"\u1100\u1161\u11a8\u11a8", "UTF-8", "$'\u1100\u1161\u11a8\\341\\206\\250'"},
    {"\uac00\u1161", "UTF-8", "$'\uac00\\341\\205\\241'"},
    {"\u1161ab", "UTF-8", "$'\\341\\205\\241ab'"},
    {"\uac01\u1161", "UTF-8", "$'\uac01\\341\\205\\241'"},  // a vowel after a final consonant
    // Where the terminal reads the C locale's ASCII.
    {"caf\xc3\xa9", "ASCII", "$'caf\\303\\251'"},
    // In 8-bit sets, 0x80-0x9F drive the terminal whatever the set calls
    // them: 0x9B is CSI, or a box drawing in KOI8-R.
    {"M\xfcller.txt", "de_DE.ISO-8859-1", "M\xfcller.txt"},
    {"zz\x9b"
     "2J nb\xa0sp",
     "de_DE.ISO-8859-1", "$'zz\\2332J nb\\240sp'"},
    {"\xed\xc1\xcd\xc1", "ru_RU.KOI8-R", "\xed\xc1\xcd\xc1"},  // Мама
    {"zz\x9b"
     "2J",
     "ru_RU.KOI8-R", "$'zz\\2332J'"},
    // 中; a character that decodes into two code points; one whose second
    // byte is a backslash.
    {"\xa4\xa4", "zh_HK.BIG5-HKSCS", "\xa4\xa4"},
    {"\x88\xa3", "zh_HK.BIG5-HKSCS", "$'\\210\\243'"},
    {"\xb3\\", "zh_HK.BIG5-HKSCS", "$'\\263\\134'"},
    // On a Windows console: bare as dir /b shows it, else in quotes that
    // cmd and PowerShell read back, else PowerShell 7's escapes.
    {"report-2024_v1.2+final.txt", "Windows", "report-2024_v1.2+final.txt"},
    {"caf\u00e9.txt", "Windows", "caf\u00e9.txt"},
    {"\u65e5\u672c\u8a9e.txt", "Windows", "\u65e5\u672c\u8a9e.txt"},
    {"\U0001f44d\U0001f3fd", "Windows", "\U0001f44d\U0001f3fd"},
    {"a\u2013b", "Windows", "a\u2013b"},
    {"New Text Document.txt", "Windows", "\"New Text Document.txt\""},
    {"Copy of report (1).docx", "Windows", "\"Copy of report (1).docx\""},
    {"Q&A.pdf", "Windows", "\"Q&A.pdf\""},
    {"100%", "Windows", "\"100%\""},
    {"-rf", "Windows", "\"-rf\""},
    {"\u2013rf", "Windows", "\"\u2013rf\""},  // PowerShell takes an en dash for a hyphen
    {" leading", "Windows", "\" leading\""},
    {"Don\u2019t Stop.mp3", "Windows", "\"Don\u2019t Stop.mp3\""},
    {"\u2018a\u201ab\u201b", "Windows", "\"\u2018a\u201ab\u201b\""},
    {"$100 (net).txt", "Windows", "'$100 (net).txt'"},
    {"a`b", "Windows", "'a`b'"},
    {"\u201cx\u201d\u201e", "Windows", "'\u201cx\u201d\u201e'"},
    {"Bob's \u2018$5\u2019", "Windows", "'Bob''s \u2018\u2018$5\u2019\u2019'"},
    {"invoice\u202efdp.exe", "Windows", "\"invoice`u{202E}fdp.exe\""},
    {"\U0001f468\u200d\U0001f469\u200d\U0001f467", "Windows",
     "\"\U0001f468`u{200D}\U0001f469`u{200D}\U0001f467\""},
    {"$a`\u201c\u200b\U0001fae8", "Windows", "\"`$a```u{201C}`u{200B}`u{1FAE8}\""},
    {"tab\there\x1b", "Windows", "\"tab`u{0009}here`u{001B}\""},
    {repeated("\u200b", 255), "Windows", "\"" + repeated("`u{200B}", 255) + "\""},  // 255 UTF-16 units
    // PowerShell reads ~ as the home folder; Windows trims a name's last
    // dots and spaces, and maps device names, except under \\?\.
    {"~", "Windows", R"(".\~")"},
    {"trail.", "Windows", R"("\\?\C:\Users\me\trail.")", R"(C:\Users\me)", R"(C:\Users\me\trail)"},
    {"CON", "Windows", R"('\\?\C:\Users\$me\CON')", R"(C:\Users\$me)", R"(\\.\CON)"},
    {"nul.txt", "Windows", R"("\\?\C:\x`u{202E}y\nul.txt")", "C:\\x\u202ey", R"(\\.\nul)"},
    {"trail ", "Windows", R"("\\?\UNC\server\share\trail ")", R"(\\server\share)", R"(\\server\share\trail)"},
    {"a.txt", "Windows", "a.txt", R"(C:\)", R"(C:\a.txt)"},
    {"aux", "Windows", R"("\\?\C:\aux")", R"(C:\)", R"(\\.\aux)"},
};
