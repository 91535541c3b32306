/*
 * Turns a waiting request file into a report file. frameUpdate gathers frame time and, once enough
 * has passed, calls answerRequest, which reads and deletes the request, parses its number, formats
 * the collected texts and publishes them by a rename. Between frames the object keeps just its
 * folder and the time since the last look; a pending request exists only as the file on disk.
 */
#include "gui/GuiTextReportService.h"

#include <cstdio>
#include <fstream>

#include "core/Logging.h"
#include "core/UserFolder.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextReport.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

const char* const GuiTextReportService::REQUEST_FILE = "guitextrequest.txt";
const char* const GuiTextReportService::REPORT_FILE = "guitextreport.txt";

namespace {

// A request is a decimal number of at most 18 digits, blanks around it allowed; -1 for anything else.
long parseRequest(const std::string& text)
{
    // Blanks are skipped, digits build the value and only blanks may follow: " 42\n" gives 42,
    // while "4 2", "-5" and an empty file give -1.
    size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string::npos)
        return -1;
    long value = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        if (digits == 18)
            return -1;
        value = value * 10 + (text[at] - '0');
    }
    if (digits == 0 || text.find_first_not_of(" \t\r\n", at) != std::string::npos)
        return -1;
    return value;
}

}  // namespace

GuiTextReportService::GuiTextReportService(std::string folder) : folder(std::move(folder)) {}

std::string GuiTextReportService::path(const char* file) const
{
    if (!folder.empty())
        return folder + "/" + file;
    return toPosixPath(userFilePath(file));
}

void GuiTextReportService::frameUpdate(float dt, GameData*)
{
    sinceLastLook += dt;
    if (sinceLastLook < POLL_INTERVAL)
        return;
    // The excess is dropped, not carried over, so one long frame causes one look; with 16 ms
    // frames that is every seventh frame (112 ms).
    sinceLastLook = 0.0f;
    answerRequest();
}

bool GuiTextReportService::answerRequest()
{
    const std::string requestPath = path(REQUEST_FILE);
    if (!fileExists(requestPath))
        return false;
    std::string text;
    {
        std::ifstream in(requestPath, std::ios::binary);
        char buffer[64];
        in.read(buffer, sizeof buffer);
        text.assign(buffer, static_cast<size_t>(in.gcount()));
    }
    // Deleted before it is parsed, so a malformed request is logged once and not at every poll.
    // The stream's scope has ended by now, since Windows does not remove a file that is still open
    // this way.
    std::remove(requestPath.c_str());
    const long request = parseRequest(text);
    if (request < 0) {
        writeLog("GUI text report: the request file holds no request number; not answered", "log.txt");
        return false;
    }
    // Without a manager the request is still answered, with a report that lists no texts.
    GuiManager* gui = GuiManager::getSingletonPtr();
    const std::string report =
        GuiTextReport::format(gui ? GuiTextReport::collect(*gui) : std::vector<GuiTextReport::ShownText>(), request);
    const std::string reportPath = path(REPORT_FILE);
    const std::string temporary = reportPath + ".part";
    createDirectoriesLevelByLevel(reportPath);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << report;
        if (!out) {
            writeLog("GUI text report: could not write " + temporary, "log.txt");
            return false;
        }
    }
    if (std::rename(temporary.c_str(), reportPath.c_str()) != 0) {
        writeLog("GUI text report: could not rename " + temporary + " to " + reportPath, "log.txt");
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
