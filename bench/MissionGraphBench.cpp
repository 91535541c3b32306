// Loading a mission graph file: a generated graph of n step groups (each with one Delay goal node, so 2n
// nodes) and about 3 n edges, written once per size to the temporary folder. The time should grow linearly with n.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "missions/Mission.h"
#include "missions/MissionGraphLoader.h"

namespace {

// The key d6 must match the node key declared in the header that writeGraph writes. The text goes
// in unescaped, so callers must pass none that contains markup characters.
std::string label(const std::string& text)
{
    return "<data key=\"d6\"><y:ShapeNode><y:NodeLabel>" + text + "</y:NodeLabel></y:ShapeNode></data>";
}

// Uses the same key d6 as label(), but puts the text inside a group realizer, the form used here
// for the mission node and for each step.
std::string groupLabel(const std::string& text)
{
    return "<data key=\"d6\"><y:ProxyAutoBoundsNode><y:Realizers active=\"0\"><y:GroupNode><y:NodeLabel>" + text +
           "</y:NodeLabel></y:GroupNode></y:Realizers></y:ProxyAutoBoundsNode></data>";
}

std::string edge(int id, const std::string& from, const std::string& to)
{
    return "<edge id=\"e" + std::to_string(id) + "\" source=\"" + from + "\" target=\"" + to +
           "\"><data key=\"d10\"><y:PolyLineEdge><y:LineStyle color=\"#000000\" type=\"line\" width=\"1.0\"/>"
           "</y:PolyLineEdge></data></edge>\n";
}

// bench-<steps>/bench-<steps>.graphml: the start node, the data node, and the steps, each with edges to the
// next three.
std::string writeGraph(int steps)
{
    // One name serves as folder, file name and data ID, so each size has a folder of its own that
    // can be removed alone.
    const std::string name = "bench-" + std::to_string(steps);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vr-mission-bench" / name;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / (name + ".graphml"));
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
           "xmlns:y=\"http://www.yworks.com/xml/graphml\"><key for=\"node\" id=\"d6\" yfiles.type=\"nodegraphics\"/>"
           "<key for=\"edge\" id=\"d10\" yfiles.type=\"edgegraphics\"/><graph edgedefault=\"directed\" id=\"G\">"
           "<node id=\"n0\" yfiles.foldertype=\"group\">"
        << groupLabel("mission") << "<graph edgedefault=\"directed\" id=\"n0:\">"
        << "<node id=\"n0::start\">" << label("MissionStart") << "</node>"
        << "<node id=\"n0::data\">" << label("data ID:" + name) << "</node>\n";
    for (int i = 0; i < steps; ++i) {
        // IDs nest by prefix: step 4 is n0::s4, its inner graph is n0::s4: and its goal node is
        // n0::s4::g. The edges below name the step, not the goal.
        const std::string id = "n0::s" + std::to_string(i);
        out << "<node id=\"" << id << "\" yfiles.foldertype=\"group\">" << groupLabel("step:s" + std::to_string(i))
            << "<graph id=\"" << id << ":\" edgedefault=\"directed\"><node id=\"" << id << "::g\">"
            << label("Delay:" + std::to_string(i)) << "</node></graph></node>\n";
    }
    out << "</graph></node>\n";
    int edges = 0;
    out << edge(edges++, "n0::start", "n0::s0");
    // Edges only run forward, so the graph has no cycle, and the last steps get fewer. From three
    // steps up that makes 3n - 6 edges plus the one from the start: 370 for 125 steps.
    for (int i = 0; i < steps; ++i)
        for (int ahead = 1; ahead <= 3 && i + ahead < steps; ++ahead)
            out << edge(edges++, "n0::s" + std::to_string(i), "n0::s" + std::to_string(i + ahead));
    out << "</graph></graphml>\n";
    // The stream closes when the function returns, so the caller finds a completely written file
    // at this path.
    return (folder / (name + ".graphml")).string();
}

void loadMissionGraphBench(benchmark::State& state)
{
    const int steps = static_cast<int>(state.range(0));
    // Writing happens once, before the loop, so only loading is timed.
    const std::string path = writeGraph(steps);
    for (auto _ : state) {
        // The mission is deleted at the end of each iteration, so its destruction is part of the
        // time.
        std::unique_ptr<Mission> mission(MissionGraphLoader().loadMissionGraph(path));
        benchmark::DoNotOptimize(mission.get());
    }
    state.SetComplexityN(steps);
    // Removes this size's folder only; the shared parent folder stays.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

} // namespace

// 1,000 steps are 2,000 nodes and 3,000 edges.
BENCHMARK(loadMissionGraphBench)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Complexity(benchmark::oN);
