// Writes the benchmarks' full store (20 pages of 40 configured buttons) into FILE, for the
// measurements that start the program itself.
//
//   write_full_store FILE
#include "bench/full_store.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_full_store FILE\n");
        return 2;
    }
    writeFullStore(QString::fromLocal8Bit(argv[1]));
    return 0;
}
