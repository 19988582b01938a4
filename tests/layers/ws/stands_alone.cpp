// A window-system file that needs nothing of the application.
int StandAlone() { return 7; }
