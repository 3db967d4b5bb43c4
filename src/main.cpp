/*
 * Passes the command line to runApp and returns its result.
 */
#include "app/App.h"

int main(int argc, char** argv) { return ks::runApp(argc, argv); }
