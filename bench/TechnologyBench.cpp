// Loading the research tree from its XML and graph files against reading the binary cache, on the shipped
// trees and on a generated set of 2,000 technologies in four trees: the cache is what ordinary starts read.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "gamedata/Technology.h"
#include "ships/Techloader.h"
#include "ships/TechnologyCache.h"

namespace {
namespace fs = std::filesystem;

// Found from this source file's own path, two levels up. It is independent of the working
// directory only if the build passes the compiler an absolute path.
const fs::path CONTENT = fs::path(__FILE__).parent_path().parent_path() / "content";
// The position is the tree number and the name is the id of that tree's core. Tree 3 is the shared
// one: it gets core type "free" and the other trees refer to it.
const char* const CORES[] = {"Humans", "Xor", "Arthrox", "Laser"};
// Counts the core as well, so four trees give 2,000 technologies.
const int PER_TREE = 500;

// Empties both registry categories and restarts the number ids, so that each load begins from the
// same state and does not meet the technologies of the one before.
void releaseTechnologies()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    registry->releaseCategory("TechnologiesNumberId", false);
    registry->releaseCategory("Technologies", true);
    resetTechnologyNumberId();
}

// Writes one graph node in the yEd style of GraphML. The label says what the node stands for and y
// places it against the level markers. Both id and label go in unescaped, so they must not contain
// XML special characters.
std::string shapeNode(const std::string& id, const std::string& label, int y, const char* shape = "rectangle")
{
    return "<node id=\"" + id + "\"><data key=\"d5\"/><data key=\"d6\"><y:ShapeNode><y:Geometry height=\"30\" "
           "width=\"120\" x=\"0\" y=\"" + std::to_string(y) + "\"/><y:NodeLabel>" + label +
           "</y:NodeLabel><y:Shape type=\"" + shape + "\"/></y:ShapeNode></data></node>\n";
}

// One tree: the core, then PER_TREE - 1 technologies over levels 0 to 3, each following the one before and,
// every tenth, a second one further back; every tree but the last also opens a junction on the last tree.
std::string generatedTree(int tree)
{
    std::string text = "<?xml version=\"1.0\"?>\n<graphml xmlns:y=\"http://www.yworks.com/xml/graphml\"><graph>\n";
    // Level markers stand at y 1000, 2000, 3000 and 4000; a technology's height relative to them
    // gives its level.
    for (int level = 1; level <= 4; ++level)
        text += shapeNode("m" + std::to_string(level), "techlevel " + std::to_string(level), level * 1000);
    // Edges are collected apart and appended after the nodes, so every node is written before an
    // edge names it.
    std::string edges;
    auto edge = [&](const std::string& s, const std::string& t) {
        edges += "<edge source=\"" + s + "\" target=\"" + t + "\"/>\n";
    };
    text += shapeNode("n0", std::string("technology ") + CORES[tree], 0);
    for (int i = 1; i < PER_TREE; ++i) {
        const std::string node = "n" + std::to_string(i);
        // Heights run from 506 for i = 1 to 3893 for i = 499, staying above the last marker. The
        // first marker is passed between i = 73 (996) and i = 74 (1003).
        text += shapeNode(node, "technology T" + std::to_string(tree) + "_" + std::to_string(i), 500 + (i * 3400) / PER_TREE);
        edge("n" + std::to_string(i - 1), node);
        // The first extra edge is for i = 10 and comes from n3, so the index never falls below the
        // core.
        if (i % 10 == 0)
            edge("n" + std::to_string(i - 7), node);
    }
    if (tree < 3) {
        // The reference names technology 10 of tree 3, so PER_TREE must stay above 10. It leads
        // through the diamond to this tree's last technology.
        text += shapeNode("r", "technology_reference T3_10", 1500) + shapeNode("d", "", 2500, "diamond");
        edge("r", "d");
        edge("d", "n" + std::to_string(PER_TREE - 1));
    }
    return text + edges + "</graph></graphml>\n";
}

std::string generatedTechnologies()
{
    std::string text = "<?xml version=\"1.0\"?>\n<technologies>\n";
    int numberId = 0;
    for (int tree = 0; tree < 4; ++tree)
        for (int i = 0; i < PER_TREE; ++i) {
            // Must yield the same ids as the labels in generatedTree. Number ids run on across the
            // trees: T2_37 gets 2 * 500 + 37 = 1037.
            const std::string id = i == 0 ? CORES[tree] : "T" + std::to_string(tree) + "_" + std::to_string(i);
            text += "<technology><id>" + id + "</id><numberId>" + std::to_string(numberId++) + "</numberId><coreType>" +
                    (i == 0 ? (tree == 3 ? "free" : "race") : "none") + "</coreType><name>[" + id +
                    "]</name><description>[" + id + "_desc]</description><iconTextureId>Icon/" + id +
                    "</iconTextureId><techClass>shipWeapons</techClass></technology>\n";
        }
    return text + "</technologies>\n";
}

// The generated set in a temporary folder, with an index of absolute paths and a cache built from it.
class GeneratedSet {
public:
    GeneratedSet()
    {
        // mkdtemp writes the chosen name over the X characters, so it needs a modifiable string.
        std::string pattern = (fs::temp_directory_path() / "vr-tech-bench-XXXXXX").string();
        folder = mkdtemp(&pattern[0]) ? pattern : fs::temp_directory_path().string();
        // write() returns the full path of what it wrote, so the index still works after prepare()
        // has changed the working directory.
        std::string index = "<?xml version=\"1.0\"?>\n<techIndex><techFile>" + write("techs.xml", generatedTechnologies()) +
                            "</techFile>";
        for (int tree = 0; tree < 4; ++tree)
            index += "<treeFile>" + write("tree" + std::to_string(tree) + ".xml", generatedTree(tree)) + "</treeFile>";
        indexPath = write("TechIndex.xml", index + "</techIndex>\n");
        cachePath = folder + "/Techs.bin";
        // The cache of the shipped trees also goes into this folder, which keeps the content
        // folder unchanged. Both cache files are written later, by prepare().
        shippedCachePath = folder + "/ShippedTechs.bin";
    }
    ~GeneratedSet()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string indexPath;
    std::string cachePath;
    std::string shippedCachePath;

private:
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = folder + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is flushed
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string folder;
};

struct Paths {
    std::string index;
    std::string cache;
};

// Argument 0: the shipped trees (run from the content folder, as the game does); 1: the generated set.
Paths prepare(int set)
{
    // Generated on the first call and shared by later ones. Set 0 needs it too, for the place of
    // its cache file.
    static GeneratedSet generated;
    if (chdir(CONTENT.c_str()) != 0)
        return {};
    // Drops globals loaded earlier in the process, so that both sets start from the same file.
    Globals::destroySingleton();
    Globals::getSingleton()->load("data\\VardaneGlobals.xml");
    Paths paths = set == 0 ? Paths{Techloader::INDEX_PATH, generated.shippedCachePath}
                           : Paths{generated.indexPath, generated.cachePath};
    // The cache is written from whatever the registry holds, so the registry is emptied before the
    // load. The second release lets the timed loop start empty.
    releaseTechnologies();
    Techloader::load(paths.index);
    writeTechnologyCache(paths.cache);
    releaseTechnologies();
    return paths;
}

size_t technologyCount()
{
    ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    // A missing table counts as zero technologies.
    return table ? table->size() : 0;
}

void BM_LoadTechnologiesFromXml(benchmark::State& state)
{
    const Paths paths = prepare(static_cast<int>(state.range(0)));
    size_t count = 0;
    for (auto _ : state) {
        Techloader::load(paths.index);
        // Counting and releasing are left out of the time. The count has to come first, because
        // the release empties the table it reads.
        state.PauseTiming();
        count = technologyCount();
        releaseTechnologies();
        state.ResumeTiming();
    }
    // Reported by both benchmarks, so a run that loaded fewer technologies than its counterpart
    // shows up beside the times.
    state.counters["technologies"] = static_cast<double>(count);
}
BENCHMARK(BM_LoadTechnologiesFromXml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reads the file that prepare() has just written from the same index, so for a given argument both
// benchmarks work on the same technologies.
void BM_ReadTechnologyCache(benchmark::State& state)
{
    const Paths paths = prepare(static_cast<int>(state.range(0)));
    size_t count = 0;
    for (auto _ : state) {
        if (!readTechnologyCache(paths.cache))
            state.SkipWithError("the cache could not be read");
        state.PauseTiming();
        count = technologyCount();
        releaseTechnologies();
        state.ResumeTiming();
    }
    state.counters["technologies"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadTechnologyCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
