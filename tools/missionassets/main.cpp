// The mission asset tool: reads tools/missionassets/missions.xml and writes each shipped scenario's galaxy
// file ("galaxies\<id>.xml" beside its graph file) below the content folder. Run it from the repository root
// (or give the description and the content folder) after changing the description, and commit its output.
#include <iostream>
#include <string>

#include "MissionAssetDescription.h"
#include "MissionAssetWriter.h"

int main(int argc, char** argv)
{
    const std::string descriptionPath = argc > 1 ? argv[1] : "tools/missionassets/missions.xml";
    const std::string contentRoot = argc > 2 ? argv[2] : "content";
    MissionAssetDescription description;
    std::string error;
    if (!description.read(descriptionPath, error)) {
        std::cerr << "missionassets: " << error << std::endl;
        return 1;
    }
    MissionAssetWriter writer(contentRoot);
    const bool written = writer.loadShipData(error) && writer.writeAll(description, error);
    MissionAssetWriter::releaseShipData();
    if (!written) {
        std::cerr << "missionassets: " << error << std::endl;
        return 1;
    }
    return 0;
}
