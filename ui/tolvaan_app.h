#pragma once
// The application: runs the main window modally; the program ends with it.
#include "win/application.h"

class TolvaanApp : public win::Application {
protected:
    bool InitInstance() override;
};
