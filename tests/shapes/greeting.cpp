// A key, then a name, then the end: a program whose keys typed ahead reach
// beyond its last read, where they are the shell's.
#include "console/console.h"

#include <string>

using namespace console;

int main()
{
    cout << "Taste: ";
    getche();
    cout << "\nName? ";
    std::string name;
    getline(cin, name);
    cout << "Hallo " << name << "!\n";
}
