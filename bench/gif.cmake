libration_bench(gif graphics gif Qt6::Gui)
