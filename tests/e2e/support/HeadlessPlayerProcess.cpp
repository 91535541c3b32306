#include "e2e/support/HeadlessPlayerProcess.h"

HeadlessPlayerProcess::~HeadlessPlayerProcess()
{
    finish();
}

bool HeadlessPlayerProcess::start(const std::string&, uint16_t, const std::string&, int)
{
    return false;
}

bool HeadlessPlayerProcess::running()
{
    return false;
}

int HeadlessPlayerProcess::finish()
{
    return status;
}

std::vector<std::string> HeadlessPlayerProcess::digests() const
{
    return {};
}
