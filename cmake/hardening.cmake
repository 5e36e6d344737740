# Optimised builds get the hardening Debian builds its packages with
# (dpkg-buildflags with hardening=+all): fortified libc calls, a stack
# protector, a position-independent program and a read-only, eagerly bound
# relocation table. Debug builds keep -O0, which fortification needs not.
# The sanitizer and fuzzer builds bring their own instrumentation.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT VANTEL_SANITIZE AND NOT VANTEL_FUZZ)
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong
                      -Wformat -Werror=format-security)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  # The compiler's version stamp is all .comment holds; packages drop it.
  add_compile_options(-fno-ident)
endif()
