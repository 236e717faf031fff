/*
 * Runs the built game as another user on a folder it may write to but whose two files it may not
 * read, then compares the files and the folder's contents with what was put there. It needs root
 * to switch users and is skipped without it.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that is missing or cannot be opened reads as empty, so a deleted file fails the
// comparisons below.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game run as the unprivileged `nobody` on a data folder open to it, whose preferences and
// credentials belong to another user: it plays, says why it cannot use them, and leaves their
// bytes exactly as they were (root reads everything, so only a run as another user shows this).
TEST(UnreadableFiles, AGameRunAsAnotherUserLeavesTheirFilesAsTheyWere) {
  if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "needs root and setpriv to run the game as nobody";
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "skyleap-nobody-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  // mkdtemp fills in the X's within `pattern`, so the path is taken after the call. It makes the
  // folder for its owner alone, which is why it is opened up next: with write access to the
  // folder, `nobody` could replace or delete the files despite their 0600.
  const std::filesystem::path dir = pattern;
  ::chmod(dir.c_str(), 0777);
  const std::string prefs = R"({"language":"ZH_TW","user":"{\"gold\":5}"})";
  const std::string credentials = R"({"token":"someone-elses"})";
  // The temporary stream closes at the end of the statement, so the bytes are written before the
  // game starts.
  std::ofstream(dir / "preferences.json") << prefs;
  std::ofstream(dir / "credentials.json") << credentials;
  ::chmod((dir / "preferences.json").c_str(), 0600);
  ::chmod((dir / "credentials.json").c_str(), 0600);

  const std::string game = std::string(SKYLEAP_BINARY_DIR) + "/apps/skyleap/skyleap";
  const std::string log = (dir / "run.log").string();
  // HOME and the cache point into the folder so that the game writes nowhere else. The outer
  // shell, still root, opens the log; only the game runs as `nobody`.
  const std::string command = "printf 'step 30\\nquit\\n' | env HOME=" + dir.string() +
                              " XDG_CACHE_HOME=" + (dir / "cache").string() +
                              " setpriv --reuid=nobody --regid=nogroup --clear-groups " + game +
                              " --headless --screen 270x480 --data-dir " + dir.string() +
                              " --script - >/dev/null 2>" + log;
  const int status = std::system(command.c_str());
  const std::string errors = ReadAll(log);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
  EXPECT_NE(
      errors.find("Preferences file " + (dir / "preferences.json").string() + " cannot be read"),
      std::string::npos)
      << errors;
  EXPECT_NE(errors.find("left as it is"), std::string::npos) << errors;
  EXPECT_EQ(ReadAll(dir / "preferences.json"), prefs);
  EXPECT_EQ(ReadAll(dir / "credentials.json"), credentials);
  // Finds a temporary or renamed copy that the game might leave; the log and the cache are
  // expected.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "preferences.json" || name == "credentials.json" || name == "run.log" ||
                name == "cache")
        << "left behind: " << name;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
