if(VEXIL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VEXIL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# Compile options for translation units that hold Boost.Asio: under ThreadSanitizer g++ warns
# that it cannot see atomic_thread_fence, which Asio's handler calls use; Asio's queues are
# guarded by mutexes that it does see.
set(VEXIL_ASIO_OPTIONS "")
if(VEXIL_TSAN)
  set(VEXIL_ASIO_OPTIONS -Wno-tsan)
endif()
