// The code stands in five layers, lowest first: console, engine, screen, commands, app. A file
// includes only its own folder and the folders below it, and no two modules (a header and its
// source, x.h and x.cpp) include each other, however roundabout the way. These tests read the
// `#include "..."` lines of the source tree as it stands, and that the program does without the
// C++ library headers that would bring most of the C++ runtime into it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace quelbex::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> layers = {"console", "engine", "screen", "commands", "app"};

// Top-level folders that hold no code of the program.
bool is_outside_the_code(const std::string& folder) {
  static const std::set<std::string> others = {"tests", "bench", "man", "scripts", ".ci", ".git"};
  return others.count(folder) != 0 || folder.starts_with("build");
}

bool is_source(const fs::path& path) {
  static const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".cc"};
  return extensions.count(path.extension().string()) != 0;
}

// A module's name: its path from the root without the extension ("engine/tape").
std::string module_of(const fs::path& relative) {
  return relative.lexically_normal().replace_extension().generic_string();
}

std::string folder_of(const std::string& module) {
  return module.substr(0, module.find('/'));
}

int layer_of(const std::string& folder) {
  const auto at = std::find(layers.begin(), layers.end(), folder);
  return at == layers.end() ? -1 : static_cast<int>(at - layers.begin());
}

struct SourceTree {
  std::map<std::string, std::vector<fs::path>> modules;   // module -> its files, from the root
  std::map<std::string, std::set<std::string>> includes;  // module -> the modules it includes
};

SourceTree read_tree(const fs::path& root) {
  SourceTree tree;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    if (!top.is_directory() || is_outside_the_code(top.path().filename().string())) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path())) {
      if (!entry.is_regular_file() || !is_source(entry.path())) continue;
      const fs::path relative = fs::relative(entry.path(), root);
      tree.modules[module_of(relative)].push_back(relative);
    }
  }
  return tree;
}

// The file-system library and the streams bring in the runtime's locales and streams, over a
// megabyte of the program; what they would do is done with the C library.
bool is_heavy_header(const std::string& header) {
  static const std::set<std::string> heavy = {"filesystem", "iostream", "fstream", "sstream"};
  return heavy.count(header) != 0;
}

// Every fault of the tree, each in words: an include that points up, a folder of code that is no
// layer, a circle of modules, a heavy library header.
std::vector<std::string> layering_faults(const fs::path& root) {
  SourceTree tree = read_tree(root);
  std::vector<std::string> faults;
  static const std::regex include_line(R"re(^\s*#\s*include\s+"([^"]+)")re");
  static const std::regex library_include_line(R"re(^\s*#\s*include\s*<([^>]+)>)re");
  for (const auto& [module, files] : tree.modules) {
    const std::string folder = folder_of(module);
    const int layer = layer_of(folder);
    if (layer < 0) faults.push_back(module + ": the folder " + folder + "/ is not a layer");
    for (const fs::path& file : files) {
      std::ifstream in(root / file);
      std::smatch include;
      for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, include, library_include_line) && is_heavy_header(include[1])) {
          faults.push_back(file.generic_string() + " includes <" + include[1].str() +
                           ">: the program does without it");
        }
        if (!std::regex_search(line, include, include_line)) continue;
        const std::string included = include[1];
        const std::string target = module_of(included);
        if (target == module || tree.modules.count(target) == 0) continue;
        tree.includes[module].insert(target);
        const int target_layer = layer_of(folder_of(target));
        if (layer >= 0 && target_layer > layer) {
          faults.push_back(file.generic_string() + " includes " + included + ": " + folder +
                           "/ is below " + folder_of(target) + "/");
        }
      }
    }
  }

  // Modules that include each other in a circle: Tarjan's strongly connected components.
  std::map<std::string, int> index;
  std::map<std::string, int> low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  int counter = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& module) {
    index[module] = low[module] = counter++;
    stack.push_back(module);
    on_stack.insert(module);
    for (const std::string& next : tree.includes[module]) {
      if (index.count(next) == 0) {
        visit(next);
        low[module] = std::min(low[module], low[next]);
      } else if (on_stack.count(next) != 0) {
        low[module] = std::min(low[module], index[next]);
      }
    }
    if (low[module] != index[module]) return;
    std::vector<std::string> circle;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      on_stack.erase(member);
      circle.push_back(member);
    } while (member != module);
    if (circle.size() < 2) return;
    std::sort(circle.begin(), circle.end());
    std::string names;
    for (const std::string& name : circle) names += (names.empty() ? "" : ", ") + name;
    faults.push_back("a circle of " + std::to_string(circle.size()) + " modules: " + names);
  };
  for (const auto& [module, files] : tree.modules) {
    if (index.count(module) == 0) visit(module);
  }
  return faults;
}

std::string listed(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

TEST(Layering, EveryIncludePointsToItsOwnLayerOrBelowAndNoModulesFormACircle) {
  const std::vector<std::string> faults = layering_faults(QUELBEX_SOURCE_DIR);
  EXPECT_TRUE(faults.empty()) << "The layers are broken:" << listed(faults);
}

// The check itself, on a small tree with one fault of each kind.
class LayeringOfASmallTree : public ::testing::Test {
 protected:
  LayeringOfASmallTree()
      : root_(fs::temp_directory_path() / ("quelbex-layering-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
  }
  ~LayeringOfASmallTree() override { fs::remove_all(root_); }

  void write(const std::string& name, const std::string& text) {
    fs::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name) << text;
  }
  std::vector<std::string> faults() const { return layering_faults(root_); }

 private:
  fs::path root_;
};

TEST_F(LayeringOfASmallTree, AnIncludeThatPointsDownOrAcrossItsFolderIsFine) {
  write("console/console.h", "#include <string>\n");
  write("engine/machine.h", "#include \"console/console.h\"\n");
  write("engine/machine.cpp", "#include \"engine/machine.h\"\n#include \"engine/tape.h\"\n");
  write("engine/tape.h", "#pragma once\n");
  write("app/main.cpp", "#include \"engine/machine.h\"\n#include \"ncurses.h\"\n");
  write("tests/anything_test.cpp", "#include \"app/main.h\"\n");
  write("build-asan/generated.h", "#include \"app/main.h\"\n");
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(LayeringOfASmallTree, AnUpwardIncludeIsNamedWithItsFileAndDirection) {
  write("engine/machine.h", "#pragma once\n");
  write("screen/face.h", "#pragma once\n");
  write("engine/machine.cpp", "#include \"engine/machine.h\"\n  #  include \"screen/face.h\"\n");
  EXPECT_EQ(faults(), std::vector<std::string>{
                          "engine/machine.cpp includes screen/face.h: engine/ is below screen/"});
}

TEST_F(LayeringOfASmallTree, AFolderOfCodeMustBeALayer) {
  write("tape/store.cpp", "int x;\n");
  write("man/quelbex.1", ".TH QUELBEX 1\n");
  EXPECT_EQ(faults(), std::vector<std::string>{"tape/store: the folder tape/ is not a layer"});
}

TEST_F(LayeringOfASmallTree, ModulesThatIncludeEachOtherInACircleAreNamed) {
  write("engine/a.h", "#include \"engine/b.h\"\n");
  write("engine/b.cpp", "#include \"engine/c.h\"\n");
  write("engine/c.cpp", "#include \"engine/a.h\"\n");
  write("engine/d.h", "#include \"engine/a.h\"\n");
  EXPECT_EQ(faults(),
            std::vector<std::string>{"a circle of 3 modules: engine/a, engine/b, engine/c"});
}

TEST_F(LayeringOfASmallTree, TheFileSystemLibraryAndStreamsAreNamedInTheProgramOnly) {
  write("engine/colours.cpp", "#include <string>\n#include <filesystem>\n");
  write("app/main.cpp", "#  include<iostream>\n#include <sstream>\n#include <fstream>\n");
  write("tests/anything_test.cpp", "#include <filesystem>\n#include <fstream>\n");
  write("bench/anything.cpp", "#include <iostream>\n");
  EXPECT_EQ(faults(),
            (std::vector<std::string>{
                "app/main.cpp includes <iostream>: the program does without it",
                "app/main.cpp includes <sstream>: the program does without it",
                "app/main.cpp includes <fstream>: the program does without it",
                "engine/colours.cpp includes <filesystem>: the program does without it"}));
}

}  // namespace
}  // namespace quelbex::testing
