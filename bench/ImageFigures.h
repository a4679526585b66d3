#pragma once
// Writing the batch file into a sparse 2 GB FAT32 image, beside writing it
// into a host folder and into a 64 MB FAT32 image: the time of a write and
// what it reads and writes of the image. Printed as measured.

namespace meridox {

void imageWriteTable();

}  // namespace meridox
