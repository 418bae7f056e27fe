/*
 * Hands the command line to run_skytrawl, whose result becomes the exit status.
 */
#include "driver/run.h"

int main(int argc, char** argv) {
    return skytrawl::run_skytrawl(argc, argv);
}
