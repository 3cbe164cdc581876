// Which names the file device takes as lying inside the program folder, and
// the path it then opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/file/file_path.h"

namespace {

const std::string kFolder = "C:\\Games\\Marquell";

struct Case {
  const char* name;
  const char* expected;  // null: refused
};

// Runs each case through one of the two path functions. The ASSERT protects the dereference after
// it, but it also leaves this helper, so the cases after a missing path are not run.
void ExpectCases(const std::vector<Case>& cases, bool relativeOnly = false) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = relativeOnly ? RelativePathInsideFolder(kFolder, c.name) : PathInsideFolder(kFolder, c.name);
    if (c.expected) {
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(*path, c.expected);
    } else {
      // The streamed *path is evaluated only when the expectation fails, which is when a path is
      // present.
      EXPECT_FALSE(path.has_value()) << *path;
    }
  }
}

// The name is resolved component by component, and a ".." that climbs above the folder refuses it
// even if later components lead back in. A name that resolves to the folder itself is refused too,
// since no file is left.
TEST(FilePath, RelativeNamesStayBelowTheFolder) {
  // Device names count in any case, in any component, and with an extension or a space after them.
  // "lpt0", "com" and "console" are ordinary names.
  ExpectCases({
      {"data\\a.txt", "C:\\Games\\Marquell\\data\\a.txt"},
      {"data/sub/a.txt", "C:\\Games\\Marquell\\data\\sub\\a.txt"},
      {".\\data\\.\\a.txt", "C:\\Games\\Marquell\\data\\a.txt"},
      {"data\\x\\..\\a.txt", "C:\\Games\\Marquell\\data\\a.txt"},
      {"data\\\\a.txt", "C:\\Games\\Marquell\\data\\a.txt"},
      {"\\data\\a.txt", "C:\\Games\\Marquell\\data\\a.txt"},
      {"..\\Marquell\\a.txt", nullptr},
      {"data\\..\\..\\a.txt", nullptr},
      {"data/../../Marquell2/a.txt", nullptr},
      {"data\\..", nullptr},
      {".", nullptr},
      {"data\\...\\a.txt", nullptr},
      {"data\\.. \\a.txt", nullptr},
      {"a.txt:stream", nullptr},
      // Names of devices, not of files in the folder.
      {"data\\con", nullptr},
      {"data\\NUL.txt", nullptr},
      {"data\\Com1", nullptr},
      {"data\\lpt9 .log", nullptr},
      {"aux\\a.txt", nullptr},
      {"data\\console.txt", "C:\\Games\\Marquell\\data\\console.txt"},
      {"data\\com.txt", "C:\\Games\\Marquell\\data\\com.txt"},
      {"data\\lpt0", "C:\\Games\\Marquell\\data\\lpt0"},
  });
}

// Dots are resolved before the folder is compared. The comparison ignores case, but the result
// keeps the caller's spelling.
TEST(FilePath, AbsoluteNamesMustBeginWithEveryComponentOfTheFolder) {
  ExpectCases({
      {"C:\\Games\\Marquell\\a.txt", "C:\\Games\\Marquell\\a.txt"},
      {"c:\\games\\MARQUELL\\data\\a.txt", "c:\\games\\MARQUELL\\data\\a.txt"},
      {"C:/Games/Marquell/data/a.txt", "C:\\Games\\Marquell\\data\\a.txt"},
      {"C:\\Games\\Marquell\\data\\..\\a.txt", "C:\\Games\\Marquell\\a.txt"},
      {"C:\\Games\\x\\..\\Marquell\\a.txt", "C:\\Games\\Marquell\\a.txt"},
      // A text prefix of the folder is not enough.
      {"C:\\Games\\Marquell2\\a.txt", nullptr},
      {"C:\\Games\\MarquellData", nullptr},
      {"C:\\Games\\Marq", nullptr},
      {"C:\\Games", nullptr},
      {"C:\\Games\\Marquell", nullptr},
      {"C:\\Games\\Marquell\\", nullptr},
      {"C:\\Games\\Marquell\\..\\secret.txt", nullptr},
      {"C:\\Games\\Marquell\\data\\..\\..\\Other\\a.txt", nullptr},
      {"C:\\..\\Games\\Marquell\\a.txt", nullptr},
      {"D:\\Games\\Marquell\\a.txt", nullptr},
      {"C:Games\\Marquell\\a.txt", nullptr},
      {"C:\\Games\\Marquell\\a.txt:stream", nullptr},
      {"\\\\?\\C:\\Games\\Marquell\\a.txt", nullptr},
  });
}

// The first absolute name lies inside the folder and PathInsideFolder would take it, so its
// refusal comes from the relative-only rule.
TEST(FilePath, WriteNamesTakeNoDriveLetter) {
  ExpectCases({{"savedata\\save01.sav", "C:\\Games\\Marquell\\savedata\\save01.sav"},
               {"C:\\Games\\Marquell\\savedata\\save01.sav", nullptr},
               {"..\\save01.sav", nullptr}},
              true);
}

TEST(FilePath, DoubleByteCharactersAreNeverSplit) {
  // 0x95 0x5C is one character whose second byte is a backslash; 0x83 0x41
  // and 0x83 0x61 differ although their second bytes differ only in case.
  const std::string hyou = "\x95\x5C";
  EXPECT_TRUE(IsBareName(hyou + ".txt"));
  EXPECT_FALSE(IsBareName("a\\b.txt"));
  EXPECT_FALSE(IsBareName("c:b.txt"));
  // IsBareName does not count a forward slash as a separator, although the path functions turn it
  // into a backslash.
  EXPECT_TRUE(IsBareName("a/b.txt"));
  EXPECT_EQ(SplitPath("data\\" + hyou + "\\a.txt"), (std::vector<std::string>{"data", hyou, "a.txt"}));
  // Case is folded for the single-byte letters, while double-byte characters must match exactly.
  EXPECT_TRUE(SameComponent("Data\x83\x41", "dATA\x83\x41"));
  EXPECT_FALSE(SameComponent("\x83\x41", "\x83\x61"));
  EXPECT_FALSE(SameComponent("ab", "abc"));

  const std::string folder = "C:\\" + hyou;
  EXPECT_EQ(PathInsideFolder(folder, folder + "\\a.txt"), folder + "\\a.txt");
  // The lone 0x95 takes the backslash after it as its second byte. What follows "C:" is thus a
  // single component that also contains "a.txt", and it does not equal the folder's.
  EXPECT_EQ(PathInsideFolder(folder, "C:\\\x95\\a.txt"), std::nullopt);
  // A trailing lead byte stays a byte of its own.
  EXPECT_EQ(SplitPath("a\\\x95"), (std::vector<std::string>{"a", "\x95"}));
}

// A drive root is passed as "C:" without a backslash, and the result still has exactly one
// separator. A network folder accepts relative names, but a path with a drive letter cannot match
// it.
TEST(FilePath, FolderAtTheDriveRoot) {
  EXPECT_EQ(PathInsideFolder("C:", "C:\\a.txt"), "C:\\a.txt");
  EXPECT_EQ(PathInsideFolder("C:", "data\\a.txt"), "C:\\data\\a.txt");
  EXPECT_EQ(PathInsideFolder("C:", "C:\\"), std::nullopt);
  EXPECT_EQ(PathInsideFolder("\\\\server\\share", "C:\\a.txt"), std::nullopt);
  EXPECT_EQ(PathInsideFolder("\\\\server\\share", "data\\a.txt"), "\\\\server\\share\\data\\a.txt");
}

}  // namespace
