#pragma once
// The screen-request interface: hide, show or toggle the screen a request names. The screen manager
// carries requests out; screens implement it with operations that do nothing. Implementers are owned
// elsewhere.
#include <string>

class ScreenRequestHandler {
public:
    struct Request {
        std::string screenName;
    };

    virtual ~ScreenRequestHandler();
    virtual void hideScreenRequest(const Request& request);
    virtual void showScreenRequest(const Request& request);
    virtual void toggleScreenRequest(const Request& request);
};
