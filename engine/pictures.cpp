#include "engine/pictures.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: values show as an empty field.
std::string format_picture(double, std::string_view picture) {
  return std::string(picture.size(), ' ');
}
void show_value(Machine&, Console& con, double, int) {
  con.print_text("                  ");
}

}  // namespace quelbex
