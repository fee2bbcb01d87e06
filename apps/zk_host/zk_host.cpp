// zk_host: the office host's code as one shared library: the objects of base, platform, office and
// what the add-ins share (see apps/CMakeLists.txt).  This file only gives the library a source of
// its own.
