#pragma once
// The About box: its template, the two links and the project's addresses.
#define IDD_ABOUT 100
#define IDC_EMAIL_LINK 1082
#define IDC_WEB_LINK 1083
#define IDS_AUTHOR_EMAIL 200
#define IDS_AUTHOR_WEB 201
